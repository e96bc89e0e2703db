/*
 * Turns room messages into byte packets and back, one message to a packet, with a type byte first
 * and the fields behind it in a fixed order. Encoding visits the message variant and appends
 * fields through a Writer, which does not check limits. Decoding checks the packet size, switches
 * on the type byte and pulls fields through a Reader, which bounds each read and remembers the
 * first failure. Finish then hands out the message only if nothing failed and no byte is left
 * over. The two directions agree only by convention, so a change to a field or to the variant
 * order has to be made on both sides.
 */
#include "platform/rooms/RoomProtocol.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace tb::rooms {
namespace {

// The type byte of a message is its place in the variant plus a base, so that a client message
// sent to a client (or the reverse) never decodes.
constexpr uint8_t kClientBase = 1;
// Client types run from 1 to 9 and server types from 64 to 80. The gap lets client messages be
// added at the end of their variant without running into the server range, up to type 63.
constexpr uint8_t kServerBase = 64;

// Merges a set of lambdas into one callable, so that std::visit picks the one that takes the
// message's type. A message type added to the variant without a lambda here fails to compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Lets the braces below deduce the lambdas' types, which have no names to write out.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Appends fields to a growing buffer, with numbers low byte first whatever the machine's own
// order. Nothing here reports a failure: a value the receiver will not accept is still written,
// and is refused when it is decoded.
class Writer {
public:
    void U8(uint8_t v) { out.push_back(v); }
    // 0x1234 goes out as 34 12. U32 builds on this, low half first, so 0x11223344 becomes 44 33 22
    // 11.
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    // Sends the raw bits of the float, copied with memcpy because reading them through a cast
    // pointer would break the aliasing rules. NaN and infinity pass here, but Reader::F32 fails
    // the whole message over them.
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    // Callers keep texts within 16 bits: every text field has a limit far below.
    void Text(std::string_view s) {
        // The prefix and the copied bytes both use n, so they agree even for a text that is too
        // long: 70000 bytes go out as a length of 65535 and that many bytes.
        size_t n = s.size() > 0xffff ? 0xffff : s.size();
        U16(static_cast<uint16_t>(n));
        out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Has a 32-bit length, unlike Text, and does not cut the data.
    void Bytes(const std::vector<uint8_t>& b) {
        U32(static_cast<uint32_t>(b.size()));
        out.insert(out.end(), b.begin(), b.end());
    }
    // Position first, then rotation, each in array order, as Reader::Posed reads them back.
    void Posed(const Pose& p) {
        for (float f : p.position) F32(f);
        for (float f : p.rotation) F32(f);
    }
    // The kind byte says what follows. Only text and bytes carry a payload, so an argument of
    // another kind is that single byte.
    void Arg(const Argument& a) {
        U8(static_cast<uint8_t>(a.kind));
        if (a.kind == Argument::Kind::text) Text(a.text);
        if (a.kind == Argument::Kind::bytes) Bytes(a.bytes);
    }
    void Record(const ObjectRecord& r) {
        U32(r.object);
        U32(r.owner);
        Text(r.templateName);
        Posed(r.pose);
    }

    std::vector<uint8_t> out;
};

// Walks over a packet with a sticky error: after the first failure each read returns zero or an
// empty value and moves no further. A decoder can therefore read all its fields in a row and leave
// the verdict to Finish. Only loops, and checks that would judge a value that was not read, need
// to ask ok() in between.
class Reader {
public:
    // Borrows the packet without copying it, so the data must outlive the reader. The strings and
    // vectors it returns are copies.
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The first reason is kept, since later ones would only be its consequences. The reason must
    // not be empty, because an empty error_ is what ok() takes for success.
    void Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }
    bool AtEnd() const { return p_ == end_; }
    // Cannot go negative: p_ moves only after Need has confirmed that the bytes are there.
    size_t left() const { return static_cast<size_t>(end_ - p_); }

    uint8_t U8(const char* what) {
        if (!Need(1, what)) return 0;
        return *p_++;
    }
    uint16_t U16(const char* what) {
        if (!Need(2, what)) return 0;
        uint16_t v = static_cast<uint16_t>(p_[0] | (p_[1] << 8));
        p_ += 2;
        return v;
    }
    uint32_t U32(const char* what) {
        if (!Need(4, what)) return 0;
        // Each byte is widened to 32 unsigned bits before the shift. Without that, a top byte of
        // 0x80 or more would be shifted into the sign bit of an int.
        uint32_t v = static_cast<uint32_t>(p_[0]) | (static_cast<uint32_t>(p_[1]) << 8) |
                     (static_cast<uint32_t>(p_[2]) << 16) | (static_cast<uint32_t>(p_[3]) << 24);
        p_ += 4;
        return v;
    }
    float F32(const char* what) {
        uint32_t bits = U32(what);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // Stops NaN and infinity at the door, so a decoded pose holds only finite numbers. After a
        // failed U32 the bits are zero, which is a finite 0, and the earlier reason stands.
        if (!std::isfinite(v)) {
            Fail(std::string(what) + " is not a finite number");
            return 0;
        }
        return v;
    }
    std::string Text(const char* what, size_t limit) {
        uint16_t n = U16(what);
        if (!ok()) return {};
        // The limit is tested before the remaining length, so an oversized text is reported as
        // such even when the packet is also cut short.
        if (n > limit) {
            Fail(std::string(what) + " of " + std::to_string(n) + " bytes, the limit is " +
                 std::to_string(limit));
            return {};
        }
        if (!Need(n, what)) return {};
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    // The length is 32 bits wide and comes from the sender, so it has to pass both the limit and
    // the bytes at hand before the vector is made. A claim of four billion bytes in a short packet
    // allocates nothing.
    std::vector<uint8_t> Bytes(const char* what, size_t limit) {
        uint32_t n = U32(what);
        if (!ok()) return {};
        if (n > limit) {
            Fail(std::string(what) + " of " + std::to_string(n) + " bytes, the limit is " +
                 std::to_string(limit));
            return {};
        }
        if (!Need(n, what)) return {};
        std::vector<uint8_t> b(p_, p_ + n);
        p_ += n;
        return b;
    }
    Pose Posed(const char* what) {
        Pose p;
        for (float& f : p.position) f = F32(what);
        for (float& f : p.rotation) f = F32(what);
        return p;
    }
    Argument Arg(const char* what) {
        Argument a;
        uint8_t kind = U8(what);
        if (!ok()) return a;
        // Tested before the cast, so that a.kind holds only known values. It takes bytes as the
        // highest kind: one added behind it in the enum is refused until this bound moves.
        if (kind > static_cast<uint8_t>(Argument::Kind::bytes)) {
            Fail(std::string(what) + " of unknown kind " + std::to_string(kind));
            return a;
        }
        a.kind = static_cast<Argument::Kind>(kind);
        if (a.kind == Argument::Kind::text) a.text = Text(what, kMaxCallArgumentBytes);
        if (a.kind == Argument::Kind::bytes) a.bytes = Bytes(what, kMaxCallArgumentBytes);
        return a;
    }
    // A text that must also pass IsValidName. With mayBeEmpty an empty one is returned before that
    // test, which would refuse it; any other text is still checked in full.
    std::string Name(const char* what, bool mayBeEmpty = false) {
        std::string s = Text(what, kMaxNameBytes);
        if (!ok() || (mayBeEmpty && s.empty())) return s;
        std::string why;
        if (!IsValidName(s, why)) Fail(std::string(what) + ": " + why);
        return s;
    }
    // Field order mirrors Writer::Record. It is used both for the objects listed in Joined and for
    // a single ObjectCreated.
    ObjectRecord Record() {
        ObjectRecord r;
        r.object = U32("object id");
        r.owner = U32("owner");
        r.templateName = Name("template name");
        r.pose = Posed("pose");
        return r;
    }

private:
    // The gate in front of each raw read. It returns false after an earlier failure too, which is
    // what makes the error sticky. Comparing n with left() avoids forming a pointer beyond the end
    // of the packet.
    bool Need(size_t n, const char* what) {
        if (!ok()) return false;
        if (left() < n) {
            Fail(std::string(what) + " runs past the end of the message");
            return false;
        }
        return true;
    }

    const uint8_t* p_;
    const uint8_t* end_;
    std::string error_;
};

// Decodes each character rather than only checking the bit patterns, since some well-formed
// patterns are still not legal. For C3 A9 the lead byte gives n = 2 and cp = 3, the second byte
// adds its low six bits, and cp becomes 3 * 64 + 41 = 233, which is in range for two bytes.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The leading bits give the length of the sequence. 0 marks a byte that cannot start one,
        // such as a continuation byte (0x80 to 0xbf) or anything from 0xf8 up.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        // Also covers the reads of s[i + k] below: a sequence cut off by the end of the text is
        // refused here.
        if (n == 0 || i + n > s.size()) return false;
        // Strips the length bits from the lead byte: the mask is 0x1f for two bytes, 0x0f for
        // three and 0x07 for four.
        uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (size_t k = 1; k < n; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 0x2) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Overlong forms, surrogates and code points past the last plane.
        if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10ffff ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += n;
    }
    return true;
}

}  // namespace

// Sets error only when it returns false. The limit counts bytes, not characters, so a name in a
// non-Latin script reaches it sooner.
bool IsValidName(std::string_view name, std::string& error) {
    if (name.empty()) {
        error = "empty";
        return false;
    }
    if (name.size() > kMaxNameBytes) {
        error = std::to_string(name.size()) + " bytes, the limit is " + std::to_string(kMaxNameBytes);
        return false;
    }
    for (char ch : name) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20,
        // which would refuse every name with a non-ASCII character.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            error = "contains a control character";
            return false;
        }
    }
    if (!ValidUtf8(name)) {
        error = "not valid UTF-8";
        return false;
    }
    return true;
}

// The type byte comes from the index in the variant, so the order of the alternatives is part of
// the wire format: moving one changes its number and calls for the same move in
// DecodeClientMessage. Messages without fields, such as Leave, are that one byte.
std::vector<uint8_t> Encode(const ClientMessage& message) {
    Writer w;
    w.U8(static_cast<uint8_t>(kClientBase + message.index()));
    std::visit(Overloaded{
                   [&](const client::Hello& m) { w.Text(m.version); },
                   [&](const client::JoinRandom&) {},
                   [&](const client::Create& m) {
                       w.Text(m.name);
                       // Clamped instead of cast, because a cast would wrap: 260 would become 4
                       // and ask for a different room. The decoder then holds the byte against the
                       // allowed range.
                       w.U8(static_cast<uint8_t>(m.limit < 0 ? 0 : m.limit > 255 ? 255 : m.limit));
                   },
                   [&](const client::Join& m) { w.Text(m.name); },
                   [&](const client::Leave&) {},
                   [&](const client::SetOpen& m) { w.U8(m.open ? 1 : 0); },
                   [&](const client::Call& m) {
                       w.U32(m.object);
                       w.Text(m.method);
                       w.U8(static_cast<uint8_t>(m.target));
                       w.Arg(m.argument);
                   },
                   [&](const client::Instantiate& m) {
                       w.U32(m.object);
                       w.Text(m.templateName);
                       w.Posed(m.pose);
                   },
                   [&](const client::Stream& m) {
                       w.U32(m.object);
                       w.Bytes(m.frame);
                   },
               },
               message);
    // The move is needed to avoid a copy, as a member of a local is not moved on return by itself.
    return std::move(w.out);
}

// Same scheme as for client messages. Lists are written as a count and then the entries, and the
// counts are narrowed without a check, so the caller must keep the lists within the limits that
// DecodeServerMessage enforces.
std::vector<uint8_t> Encode(const ServerMessage& message) {
    Writer w;
    w.U8(static_cast<uint8_t>(kServerBase + message.index()));
    std::visit(Overloaded{
                   [&](const server::Welcome&) {},
                   [&](const server::Refused& m) { w.Text(m.reason); },
                   [&](const server::RoomList& m) {
                       w.U16(static_cast<uint16_t>(m.rooms.size()));
                       for (const RoomListing& r : m.rooms) {
                           w.Text(r.name);
                           w.U8(static_cast<uint8_t>(r.players));
                           w.U8(static_cast<uint8_t>(r.limit));
                           w.U8(r.open ? 1 : 0);
                       }
                   },
                   [&](const server::Created&) {},
                   [&](const server::Joined& m) {
                       w.Text(m.name);
                       w.U8(static_cast<uint8_t>(m.limit));
                       w.U8(m.open ? 1 : 0);
                       w.U32(m.self);
                       w.U32(m.master);
                       // One byte of count against a loop over all actors: the caller must keep
                       // the list within 255, or the fields behind it would be read from the wrong
                       // place.
                       w.U8(static_cast<uint8_t>(m.actors.size()));
                       for (uint32_t a : m.actors) w.U32(a);
                       w.U16(static_cast<uint16_t>(m.objects.size()));
                       for (const ObjectRecord& r : m.objects) w.Record(r);
                   },
                   [&](const server::CreateFailed& m) { w.Text(m.reason); },
                   [&](const server::JoinFailed& m) { w.Text(m.reason); },
                   [&](const server::RandomJoinFailed& m) { w.Text(m.reason); },
                   [&](const server::Left&) {},
                   [&](const server::PlayerJoined& m) { w.U32(m.actor); },
                   [&](const server::PlayerLeft& m) {
                       w.U32(m.actor);
                       w.U32(m.master);
                   },
                   [&](const server::RoomOpen& m) { w.U8(m.open ? 1 : 0); },
                   [&](const server::Call& m) {
                       w.U32(m.sender);
                       w.U32(m.object);
                       w.Text(m.method);
                       w.Arg(m.argument);
                   },
                   [&](const server::ObjectCreated& m) { w.Record(m.record); },
                   [&](const server::ObjectDestroyed& m) { w.U32(m.object); },
                   [&](const server::Stream& m) {
                       w.U32(m.sender);
                       w.U32(m.object);
                       w.Bytes(m.frame);
                   },
                   [&](const server::Redirect& m) {
                       w.Text(m.address);
                       w.Text(m.room);
                   },
               },
               message);
    return std::move(w.out);
}

namespace {

// The last step of each decoder. A message must fill its packet exactly: a Leave of two bytes has
// one left after the type and is refused. Leftover bytes are looked at only when the reads
// succeeded, since after a failure they say nothing new.
template <class Message>
std::optional<Message> Finish(Reader& r, Message message, std::string& error) {
    if (r.ok() && !r.AtEnd()) r.Fail(std::to_string(r.left()) + " bytes after the end of the message");
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    return message;
}

// An empty packet or one above the limit is refused before a byte of it is read.
bool SizeAllowed(size_t size, size_t limit, std::string& error) {
    if (size == 0) {
        error = "empty message";
        return false;
    }
    if (size > limit) {
        error = "message of " + std::to_string(size) + " bytes, the limit is " + std::to_string(limit);
        return false;
    }
    return true;
}

}  // namespace

// Returns nothing and sets error when the packet is refused; on success error is left untouched.
// Fields must be read in the order Encode writes them.
std::optional<ClientMessage> DecodeClientMessage(const uint8_t* data, size_t size, std::string& error) {
    if (!SizeAllowed(size, kMaxClientPacketBytes, error)) return std::nullopt;
    Reader r(data, size);
    // Cannot fail, as SizeAllowed has already turned away an empty packet.
    uint8_t type = r.U8("type");
    switch (type) {
        case kClientBase + 0: {
            client::Hello m;
            m.version = r.Text("version", kMaxVersionBytes);
            return Finish<ClientMessage>(r, m, error);
        }
        case kClientBase + 1:
            return Finish<ClientMessage>(r, client::JoinRandom{}, error);
        case kClientBase + 2: {
            client::Create m;
            // Create may come without a name, while Join below must have one.
            m.name = r.Name("room name", true);
            m.limit = r.U8("player limit");
            if (r.ok() && (m.limit < kMinRoomPlayers || m.limit > kMaxRoomPlayers))
                r.Fail("player limit " + std::to_string(m.limit) + ", a room holds " +
                       std::to_string(kMinRoomPlayers) + " to " + std::to_string(kMaxRoomPlayers));
            return Finish<ClientMessage>(r, m, error);
        }
        case kClientBase + 3: {
            client::Join m;
            m.name = r.Name("room name");
            return Finish<ClientMessage>(r, m, error);
        }
        case kClientBase + 4:
            return Finish<ClientMessage>(r, client::Leave{}, error);
        case kClientBase + 5: {
            client::SetOpen m;
            // Only 0 and 1 are accepted from a client. The flags in server messages are read more
            // loosely: there any value but 0 means open.
            uint8_t v = r.U8("open flag");
            if (r.ok() && v > 1) r.Fail("open flag " + std::to_string(v));
            m.open = v == 1;
            return Finish<ClientMessage>(r, m, error);
        }
        case kClientBase + 6: {
            client::Call m;
            m.object = r.U32("object id");
            m.method = r.Name("method name");
            uint8_t target = r.U8("target");
            // Takes all as the highest target, so a target added behind it needs this bound moved.
            // The cast below also runs for a refused value, but Finish then drops the message.
            if (r.ok() && target > static_cast<uint8_t>(CallTarget::all))
                r.Fail("unknown target " + std::to_string(target));
            m.target = static_cast<CallTarget>(target);
            m.argument = r.Arg("argument");
            return Finish<ClientMessage>(r, std::move(m), error);
        }
        case kClientBase + 7: {
            client::Instantiate m;
            m.object = r.U32("object id");
            m.templateName = r.Name("template name");
            m.pose = r.Posed("pose");
            return Finish<ClientMessage>(r, std::move(m), error);
        }
        case kClientBase + 8: {
            client::Stream m;
            m.object = r.U32("object id");
            m.frame = r.Bytes("stream frame", kMaxStreamFrameBytes);
            return Finish<ClientMessage>(r, std::move(m), error);
        }
        default:
            // Server message types end up here too, since their numbers start at 64.
            error = "unknown message type " + std::to_string(type);
            return std::nullopt;
    }
}

// The counterpart for packets from the server, with its own size limit and the same rules for
// errors and field order.
std::optional<ServerMessage> DecodeServerMessage(const uint8_t* data, size_t size, std::string& error) {
    if (!SizeAllowed(size, kMaxServerPacketBytes, error)) return std::nullopt;
    Reader r(data, size);
    uint8_t type = r.U8("type");
    switch (type) {
        case kServerBase + 0:
            return Finish<ServerMessage>(r, server::Welcome{}, error);
        case kServerBase + 1:
            // The text is read while the arguments are being built, before Finish runs. Finish
            // holds the reader by reference and so sees whether that read failed.
            return Finish<ServerMessage>(r, server::Refused{r.Text("reason", kMaxReasonBytes)}, error);
        case kServerBase + 2: {
            server::RoomList m;
            uint16_t n = r.U16("room count");
            // The count is checked before any entry is read, and the loop stops at the first
            // failure, so the work is bounded by the bytes that really arrived.
            if (r.ok() && n > kMaxListedRooms) r.Fail("room list of " + std::to_string(n) + " rooms");
            for (uint16_t i = 0; r.ok() && i < n; ++i) {
                RoomListing l;
                l.name = r.Name("room name");
                l.players = r.U8("player count");
                l.limit = r.U8("player limit");
                l.open = r.U8("open flag") != 0;
                m.rooms.push_back(std::move(l));
            }
            return Finish<ServerMessage>(r, std::move(m), error);
        }
        case kServerBase + 3:
            return Finish<ServerMessage>(r, server::Created{}, error);
        case kServerBase + 4: {
            server::Joined m;
            m.name = r.Name("room name");
            m.limit = r.U8("player limit");
            m.open = r.U8("open flag") != 0;
            m.self = r.U32("own actor");
            m.master = r.U32("master");
            uint8_t n = r.U8("player count");
            // If 200 actors are announced but only 8 bytes remain, two are read, the third read
            // fails and adds a zero, and the loop ends. Finish then discards the list.
            for (uint8_t i = 0; r.ok() && i < n; ++i) m.actors.push_back(r.U32("actor"));
            uint16_t objects = r.U16("object count");
            // The ceiling is a full room in which each player owns as many objects as allowed.
            if (r.ok() && objects > kMaxRoomPlayers * kMaxObjectsPerActor)
                r.Fail(std::to_string(objects) + " objects in a room");
            for (uint16_t i = 0; r.ok() && i < objects; ++i) m.objects.push_back(r.Record());
            return Finish<ServerMessage>(r, std::move(m), error);
        }
        case kServerBase + 5:
            return Finish<ServerMessage>(r, server::CreateFailed{r.Text("reason", kMaxReasonBytes)}, error);
        case kServerBase + 6:
            return Finish<ServerMessage>(r, server::JoinFailed{r.Text("reason", kMaxReasonBytes)}, error);
        case kServerBase + 7:
            return Finish<ServerMessage>(r, server::RandomJoinFailed{r.Text("reason", kMaxReasonBytes)},
                                         error);
        case kServerBase + 8:
            return Finish<ServerMessage>(r, server::Left{}, error);
        case kServerBase + 9:
            return Finish<ServerMessage>(r, server::PlayerJoined{r.U32("actor")}, error);
        case kServerBase + 10: {
            server::PlayerLeft m;
            m.actor = r.U32("actor");
            m.master = r.U32("master");
            return Finish<ServerMessage>(r, m, error);
        }
        case kServerBase + 11:
            return Finish<ServerMessage>(r, server::RoomOpen{r.U8("open flag") != 0}, error);
        case kServerBase + 12: {
            server::Call m;
            m.sender = r.U32("sender");
            m.object = r.U32("object id");
            m.method = r.Name("method name");
            m.argument = r.Arg("argument");
            return Finish<ServerMessage>(r, std::move(m), error);
        }
        case kServerBase + 13:
            return Finish<ServerMessage>(r, server::ObjectCreated{r.Record()}, error);
        case kServerBase + 14:
            return Finish<ServerMessage>(r, server::ObjectDestroyed{r.U32("object id")}, error);
        case kServerBase + 15: {
            server::Stream m;
            m.sender = r.U32("sender");
            m.object = r.U32("object id");
            m.frame = r.Bytes("stream frame", kMaxStreamFrameBytes);
            return Finish<ServerMessage>(r, std::move(m), error);
        }
        case kServerBase + 16: {
            server::Redirect m;
            m.address = r.Text("address", kMaxAddressBytes);
            // Name is not used for the address, so emptiness is tested here. Its form is not: that
            // shows only when a connection to it is opened.
            if (r.ok() && m.address.empty()) r.Fail("empty address");
            m.room = r.Name("room name");
            return Finish<ServerMessage>(r, std::move(m), error);
        }
        default:
            error = "unknown message type " + std::to_string(type);
            return std::nullopt;
    }
}

// For texts such as log lines. The names stand in the order of the variant, since index() picks
// them.
const char* MessageName(const ClientMessage& message) {
    static constexpr const char* kNames[] = {"hello",    "join random", "create",      "join",  "leave",
                                             "set open", "call",        "instantiate", "stream"};
    // Catches a message type added without a name, but not two names in the wrong order.
    static_assert(std::size(kNames) == std::variant_size_v<ClientMessage>);
    return kNames[message.index()];
}

}  // namespace tb::rooms
