// The desktop notification reaching a freedesktop notification service: a private session bus
// (dbus-daemon) with a small notification server on it, served here over GDBus, receives what the
// game's libnotify call sends: the title, the text, the icon and the sound hint.

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/notifications/DesktopNotificationService.h"

// POSIX leaves this declaration to the program. It is passed on to dbus-daemon, which gets the
// test's own environment.
extern char** environ;

namespace tb::testing {
namespace {

// GDBus checks incoming calls against these signatures, so the arguments of Notify must stay in
// step with the format string in OnCall, and each reply there with the "out" types here.
constexpr const char* kInterface = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
    <method name="Notify">
      <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="s"/>
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="as"/>
      <arg direction="in" type="a{sv}"/><arg direction="in" type="i"/><arg direction="out" type="u"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u"/></method>
  </interface>
</node>)";

// Filled by OnCall on the server thread and read by the test, hence the lock. It lives on the
// test's stack, so the server thread must be joined before the test returns.
struct Received {
    std::mutex lock;
    std::string app, icon, summary, body, sound;
    int count = 0;
};

// Runs on the server thread, out of its main loop. Each branch answers the invocation exactly
// once; a call left without an answer would keep the caller waiting until its timeout.
void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* received = static_cast<Received*>(data);
    const std::string name = method;
    if (name == "Notify") {
        const gchar *app, *icon, *summary, *body;
        guint32 replaces;
        GVariant *actions, *hints;
        gint32 timeout;
        // The "&s" strings are borrowed from parameters and are not freed. The "@" values come
        // with a reference of their own, which is released below.
        g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions,
                      &hints, &timeout);
        {
            std::lock_guard<std::mutex> guard(received->lock);
            received->app = app;
            received->icon = icon;
            received->summary = summary;
            received->body = body;
            const gchar* sound = nullptr;
            // The string found belongs to hints, so it is copied before hints is released. Without
            // the hint, sound stays empty and the test's last check fails.
            if (g_variant_lookup(hints, "sound-name", "&s", &sound)) received->sound = sound;
            ++received->count;
        }
        g_variant_unref(actions);
        g_variant_unref(hints);
        // The reply carries the notification's id, an unsigned number as the interface declares.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
    } else if (name == "GetCapabilities") {
        const gchar* caps[] = {"body", "sound", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "test", "tb", "1", "1.2"));
    } else {
        // CloseNotification ends up here; it returns nothing, so the reply is empty.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

// Starts the bus, then the server on it, then sends one notification, and takes everything down
// before the first check on the result. A failed ASSERT returns at once, and with the thread still
// joinable its destructor would end the whole test program.
TEST(NotificationServer, TheGamesNotificationArrivesWithItsTitleTextIconAndSound) {
    // A writable array, because mkdtemp puts the real name in place of the X's.
    char folder[] = "/tmp/tb_bus_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string address = std::string("unix:path=") + folder + "/bus";
    const std::string listen = "--address=" + address;
    // With --nofork the spawned process is the bus itself, so the pid kept here is the right one
    // to stop and wait for.
    const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--nopidfile", listen.c_str(), nullptr};
    pid_t daemon = 0;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&daemon, "dbus-daemon", &quiet, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&quiet);
    // posix_spawnp returns the error number itself, so any value but 0 means that no bus was
    // started.
    if (spawned != 0) GTEST_SKIP() << "no dbus-daemon here";
    // The bus is there once its socket is.
    for (int i = 0; i < 200 && access((std::string(folder) + "/bus").c_str(), F_OK) != 0; ++i) usleep(10000);

    Received received;
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    bool owned = false;
    std::thread server([&] {
        // Must come before the connection and the object are made: GDBus delivers calls to the
        // context that is the thread's default at registration, and only this loop runs that
        // context.
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        // As a message bus connection it says hello to the bus and gets its unique name, without
        // which the bus would refuse the calls that follow.
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (bus) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
            static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
            // Registered before the name is requested, so whoever finds the name finds the object
            // behind it too.
            g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0],
                                              &vtable, &received, nullptr, nullptr);
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            if (reply) {
                guint32 result = 0;
                g_variant_get(reply, "(u)", &result);
                // Only the answer 1 counts as holding the name; any other leaves owned false and
                // the test reports it.
                owned = result == 1;
                g_variant_unref(reply);
            }
            g_main_loop_run(loop);
            g_dbus_node_info_unref(node);
            g_object_unref(bus);
        } else {
            g_error_free(error);
        }
        g_main_context_pop_thread_default(context);
    });
    // At most 200 waits of 10 ms, two seconds, so a server that fails can't hang the test.
    for (int i = 0; i < 200 && !owned; ++i) usleep(10000);

    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = before ? before : "";
    // Set for libnotify, which looks up the session bus by this variable; the server above was
    // given the address directly.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    NotificationContent content;
    content.title = "Trundlebolt - Multiplayer Runner";
    content.text = "You can be the best!";
    // Without the server's name on the bus nothing is sent, and the ASSERT on owned below tells
    // the reason.
    const bool shown = owned && DesktopNotificationService::ShowWithLibnotify(content, "/icons/app_icon.png");
    if (before)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");

    // The loop has to end before the join, or the join would wait forever; the loop and its
    // context are released only after the thread has left them.
    g_main_loop_quit(loop);
    server.join();
    g_main_loop_unref(loop);
    g_main_context_unref(context);
    kill(daemon, SIGTERM);
    // Waits for the bus to exit, so that no zombie process stays and the socket is no longer in
    // use when it is removed.
    waitpid(daemon, nullptr, 0);
    // rmdir removes only an empty folder, so the socket has to go first.
    std::remove((std::string(folder) + "/bus").c_str());
    rmdir(folder);

    ASSERT_TRUE(owned) << "the test's server could not take the notification service's name";
    EXPECT_TRUE(shown);
    std::lock_guard<std::mutex> guard(received.lock);
    EXPECT_EQ(received.count, 1);
    // The test sets only a title and a text, so the application name here and the sound below come
    // from the code under test.
    EXPECT_EQ(received.app, "Trundlebolt");
    EXPECT_EQ(received.summary, content.title);
    EXPECT_EQ(received.body, content.text);
    EXPECT_EQ(received.icon, "/icons/app_icon.png");
    EXPECT_EQ(received.sound, "message-new-instant");
}

}  // namespace
}  // namespace tb::testing
