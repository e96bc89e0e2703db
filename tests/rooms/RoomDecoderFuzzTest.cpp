// Random and mutated packets into the message decoder and the server's rules: no crash, no hang,
// and whatever decodes encodes back to the same bytes. Seeded, so a failure repeats.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <random>
#include <set>

#include "platform/rooms/RoomProtocol.h"
#include "server/rooms/RoomHub.h"

namespace tb::testing {
namespace {

using namespace rooms;

// Throws damaged input at the room protocol in two stages. ValidClientMessages builds well-formed
// packets and Mutate damages copies of them; the first test hands these and random bytes straight
// to both decoders, the second plays them into a RoomHub as traffic from up to twelve clients.
// CountingOutput stands in for the network there and shares its set of live ids with the test
// loop, which must keep it in step with what the hub is told. The constant caps each test's loop
// in real seconds, so a slow machine runs fewer rounds.
constexpr double kSecondsLimit = 20;

std::vector<std::vector<uint8_t>> ValidClientMessages() {
    Argument text;
    text.kind = Argument::Kind::text;
    text.text = "Player;Two";
    Argument bytes;
    bytes.kind = Argument::Kind::bytes;
    // 300 bytes, and 2500 in the stream below, are lengths that do not fit in one byte.
    bytes.bytes.assign(300, 0xab);
    std::vector<ClientMessage> all = {
        client::Hello{"v1.0"},
        client::JoinRandom{},
        client::Create{"Room1", 2},
        client::Create{"", 16},
        client::Join{"Room1"},
        client::Leave{},
        client::SetOpen{false},
        client::Call{1, "AskJoinRoom", CallTarget::master, text},
        client::Call{1, "SendSyncAvatar", CallTarget::others, bytes},
        client::Call{1, "SendStartGame", CallTarget::all, {}},
        client::Instantiate{1001, "PreSyncServer", {}},
        client::Stream{1001, std::vector<uint8_t>(2500, 7)},
    };
    std::vector<std::vector<uint8_t>> out;
    for (const ClientMessage& m : all) out.push_back(Encode(m));
    return out;
}

// Takes the packet by value, so the seed stays intact for later rounds. One to four edits are
// stacked, each working on the result of the one before. An edit may leave the bytes as they were,
// so the result can still be a valid message.
std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, std::mt19937& rng) {
    std::uniform_int_distribution<int> op(0, 5), byte(0, 255);
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        // An empty packet gets index 0, since a remainder by zero is undefined; the cases that
        // write or erase then check for emptiness themselves.
        size_t at = bytes.empty() ? 0 : rng() % bytes.size();
        switch (op(rng)) {
            case 0:  // flip a byte
                if (!bytes.empty()) bytes[at] = static_cast<uint8_t>(byte(rng));
                break;
            case 1:  // truncate
                bytes.resize(at);
                break;
            case 2:  // append garbage
                // Counts down to 0 inclusive, so 1 to 8 bytes are added.
                for (int i = static_cast<int>(rng() % 8); i >= 0; --i)
                    bytes.push_back(static_cast<uint8_t>(byte(rng)));
                break;
            case 3:  // a huge length where a length may be
                // All four bytes must fit: with 10 bytes, index 6 writes 6 to 9, while index 7
                // changes nothing. Read low byte first, the result is at least 0x7f00ffff, about
                // 2.1 billion, and still positive as a signed number.
                if (bytes.size() >= at + 4) {
                    bytes[at] = 0xff;
                    bytes[at + 1] = 0xff;
                    bytes[at + 2] = static_cast<uint8_t>(byte(rng));
                    bytes[at + 3] = 0x7f;
                }
                break;
            case 4:  // an edge value
                if (!bytes.empty())
                    bytes[at] = static_cast<uint8_t>(std::array<int, 4>{0, 1, 0x7f, 0xff}[rng() % 4]);
                break;
            case 5:  // drop a byte
                if (!bytes.empty()) bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                break;
        }
    }
    return bytes;
}

TEST(RoomDecoderFuzzTest, RandomAndMutatedPacketsNeverCrashAndDecodedOnesRoundTrip) {
    std::mt19937 rng(20270102);
    auto start = std::chrono::steady_clock::now();
    auto seeds = ValidClientMessages();
    // The seeds must decode unharmed first, or the mutations would start from packets that are
    // already refused.
    for (const auto& s : seeds) {
        std::string error;
        ASSERT_TRUE(DecodeClientMessage(s.data(), s.size(), error)) << error;
    }
    int decoded = 0, refused = 0;
    for (int i = 0; i < 200000; ++i) {
        std::vector<uint8_t> packet;
        // One round in four is pure noise of 0 to 63 bytes; the other three damage a valid packet.
        if (i % 4 == 0) {
            packet.resize(rng() % 64);
            for (auto& b : packet) b = static_cast<uint8_t>(rng());
            if (!packet.empty()) packet[0] = static_cast<uint8_t>(1 + rng() % 10);  // mostly real types
        } else {
            packet = Mutate(seeds[rng() % seeds.size()], rng);
        }
        std::string error;
        auto message = DecodeClientMessage(packet.data(), packet.size(), error);
        if (message) {
            ++decoded;
            // Equal bytes mean that the decoder may not ignore anything, such as trailing bytes or
            // a second spelling of the same value.
            ASSERT_EQ(Encode(*message), packet) << "message " << i;
        } else {
            ++refused;
            ASSERT_FALSE(error.empty());
        }
        // The client's decoder of the server's messages takes the same beating.
        std::string ignored;
        auto reply = DecodeServerMessage(packet.data(), packet.size(), ignored);
        if (!packet.empty()) {
            // Done after the round-trip check, which needs the packet unchanged. The byte wraps at
            // 256; first bytes 1 to 10 become 64 to 73. The results are not looked at, as
            // returning at all is the test.
            packet[0] = static_cast<uint8_t>(packet[0] + 63);
            reply = DecodeServerMessage(packet.data(), packet.size(), ignored);
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kSecondsLimit)
            break;
    }
    // Both outcomes must be common, or the checks inside the loop would have proved little.
    EXPECT_GT(decoded, 1000);
    EXPECT_GT(refused, 1000);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              kSecondsLimit + 1);
}

// Counts what the hub sends, and checks that it only ever sends to clients it was told of.
class CountingOutput : public HubOutput {
public:
    // Runs inside the hub's calls, so a recipient is checked against the live set of that very
    // moment.
    void Send(const std::vector<ClientId>& to, const std::vector<uint8_t>& bytes, bool) override {
        for (ClientId id : to) EXPECT_TRUE(live.count(id)) << "sent to unknown client " << id;
        std::string error;
        EXPECT_TRUE(DecodeServerMessage(bytes.data(), bytes.size(), error)) << error;
        sent += to.size();
    }
    // The hub closes a client itself; from here on a send to that id fails the test.
    void Disconnect(ClientId id) override { live.erase(id); }
    std::set<ClientId> live;
    size_t sent = 0;
};

TEST(RoomDecoderFuzzTest, TheServerRulesTakeMutatedTrafficFromManyClients) {
    std::mt19937 rng(7);
    CountingOutput out;
    size_t lines = 0;
    // The hub works with the output and the line counter by reference, so both are declared before
    // it and outlive it.
    RoomHub hub(HubLimits{}, out, [&](std::string_view) { ++lines; });
    auto seeds = ValidClientMessages();
    // Well-formed moves keep rooms full of members, so that the mutated ones reach deep paths.
    std::vector<std::vector<uint8_t>> moves = {
        Encode(ClientMessage{client::JoinRandom{}}), Encode(ClientMessage{client::Create{"", 2}}),
        Encode(ClientMessage{client::Create{"Room1", 3}}), Encode(ClientMessage{client::Join{"Room1"}})};
    // Gives the ids 1001, 2001, 3001 and 4001. The sender is picked without regard to its actor
    // number, so an id may be its own or another's.
    for (uint32_t actor = 1; actor <= 4; ++actor) {
        moves.push_back(Encode(ClientMessage{client::Instantiate{actor * 1000 + 1, "PreSyncServer", {}}}));
        moves.push_back(Encode(ClientMessage{client::Stream{actor * 1000 + 1, {1, 2, 3}}}));
    }
    ClientId next = 1;
    double now = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100000; ++i) {
        // The hub's clock is simulated: 100000 rounds make 200 seconds, however fast the loop
        // runs.
        now += 0.002;
        if (out.live.size() < 12) {
            // Entered before the hub hears of the client, so that a send made from within
            // Connected finds it.
            out.live.insert(next);
            hub.Connected(next, "fuzz", now);
            std::vector<uint8_t> hello = Encode(ClientMessage{client::Hello{"v1.0"}});
            // One client in eight skips its hello, so its later traffic reaches the hub
            // unannounced.
            if (rng() % 8) hub.Received(next, hello.data(), hello.size(), now);
            ++next;
        }
        ClientId who = *std::next(out.live.begin(), static_cast<std::ptrdiff_t>(rng() % out.live.size()));
        // A third each: well-formed moves, untouched seeds and mutated seeds.
        std::vector<uint8_t> packet = rng() % 3 == 0   ? moves[rng() % moves.size()]
                                      : rng() % 2 == 0 ? seeds[rng() % seeds.size()]
                                                       : Mutate(seeds[rng() % seeds.size()], rng);
        hub.Received(who, packet.data(), packet.size(), now);
        if (rng() % 200 == 0) {
            // The packet just received may have made the hub close this client already. The erase
            // then does nothing, and the hub is told of a departure it caused itself.
            out.live.erase(who);
            hub.Disconnected(who);
        }
        if (i % 50 == 0) hub.Tick(now);
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kSecondsLimit)
            break;
    }
    EXPECT_EQ(hub.clientCount(), out.live.size());
    EXPECT_GT(hub.stats().relayedCalls + hub.stats().relayedStreams, 100u);
    EXPECT_GT(hub.stats().dropped, 100u);
    EXPECT_GT(lines, 0u);
    // Walks a copy, because a Disconnect call from the hub would erase from the live set during
    // the loop.
    for (ClientId id : std::set<ClientId>(out.live)) hub.Disconnected(id);
    EXPECT_EQ(hub.roomCount(), 0u) << "rooms go with their last member";
}

}  // namespace
}  // namespace tb::testing
