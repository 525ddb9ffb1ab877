/*
 * Pins down the byte format of signals from both ends: SignalWriter output is compared with
 * literal bytes, and SignalReader is run over written buffers, malformed text, truncated data and
 * inflated counts. Values are little-endian and carry no type tags, so a reader has to ask for the
 * same kinds in the order they were written. The global operator new is replaced so that
 * LargestAllocationOf can report the biggest single request a read makes. The DateTime tests
 * switch the process's TZ through WithTimeZone, because a local time is stored as universal ticks
 * and converted back on reading.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "encoding/SignalExtensions.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"

// The largest single allocation while `trackAllocations` is set: shows what a read asked memory for.
namespace {
// Both variables are per thread, so allocations made by other threads during a measured read do
// not disturb the result.
thread_local bool trackAllocations = false;
thread_local size_t largestAllocation = 0;
}  // namespace

// Every unaligned form is replaced, so each pairs malloc with free; the compiler cannot see through it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    if (trackAllocations && size > largestAllocation) largestAllocation = size;
    // malloc(0) may return null, which would be mistaken for running out of memory, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    // Forwarding to the single-object form means array allocations are measured as well.
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    // The throwing form does the measuring; its bad_alloc becomes the null pointer a nothrow
    // caller expects. An exception escaping this noexcept function would end the process.
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace oudiro {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes written so far, without the zero tail that Buffer() also holds, so the result
// compares directly with a literal and outlives the writer.
Bytes Written(const SignalWriter& w) {
    return {w.Written().begin(), w.Written().end()};
}

// A small record of the kind that travels in signals.
struct Seat {
    int32_t index = 0;
    std::string name;

    // A seat takes four bytes of index, four of name length and then the name, so an empty name
    // makes eight bytes in all. Deserialize has to read the two fields in this same order.
    void Serialize(ISignalWriter& w) const {
        w.Write(index);
        w.Write(name);
    }
    void Deserialize(ISignalReader& r) {
        index = r.ReadInt32();
        name = r.ReadString();
    }
    friend bool operator==(const Seat&, const Seat&) = default;
};

// The one-byte underlying type sets the encoded size: B travels as the single byte 200.
enum class Mode : uint8_t { A = 1, B = 200 };

TEST(SignalWriter, ByteLayouts) {
    // Text is a four-byte count of UTF-8 bytes followed by those bytes: e acute is one character
    // but two bytes, hence its count of 2. A null C string gives the same four zeros as an empty
    // one. The UTC date is 0x08C1220247E44000 ticks with kind 1 in the top two bits, which turns
    // the high byte 0x08 into 0x48.
    struct Case {
        const char* what;
        std::function<void(SignalWriter&)> write;
        Bytes bytes;
    } cases[] = {
        {"empty string", [](SignalWriter& w) { w.Write(std::string()); }, {0, 0, 0, 0}},
        {"null string", [](SignalWriter& w) { w.Write(static_cast<const char*>(nullptr)); }, {0, 0, 0, 0}},
        {"e acute", [](SignalWriter& w) { w.Write("\u00e9"); }, {0x02, 0, 0, 0, 0xC3, 0xA9}},
        {"int 1", [](SignalWriter& w) { w.Write(int32_t{1}); }, {0x01, 0, 0, 0}},
        {"short -1", [](SignalWriter& w) { w.Write(int16_t{-1}); }, {0xFF, 0xFF}},
        {"float 1.5", [](SignalWriter& w) { w.Write(1.5f); }, {0x00, 0x00, 0xC0, 0x3F}},
        {"bools",
         [](SignalWriter& w) {
             w.Write(true);
             w.Write(false);
         },
         {0x01, 0x00}},
        {"byte", [](SignalWriter& w) { w.Write(uint8_t{0xAB}); }, {0xAB}},
        {"ushort", [](SignalWriter& w) { w.Write(uint16_t{0x1234}); }, {0x34, 0x12}},
        {"long",
         [](SignalWriter& w) { w.Write(int64_t{-2}); },
         {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"2000-01-01 UTC",
         [](SignalWriter& w) { w.Write(DateTime::FromUnixSeconds(946684800, DateTimeKind::Utc)); },
         {0x00, 0x40, 0xE4, 0x47, 0x02, 0x22, 0xC1, 0x48}},
        {"one-byte enum", [](SignalWriter& w) { SignalExtensions::WriteEnum(w, Mode::B); }, {200}},
        {"int array",
         [](SignalWriter& w) {
             SignalExtensions::WriteArray(w, std::vector<int32_t>{7, -1});
         },
         {2, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"bool array",
         [](SignalWriter& w) {
             // std::vector<bool> packs its elements as bits, yet on the wire each one takes a
             // whole byte, so they cannot be copied as a block of memory.
             SignalExtensions::WriteArray(w, std::vector<bool>{true, false});
         },
         {2, 0, 0, 0, 1, 0}},
        {"object array of three",
         [](SignalWriter& w) {
             // The records follow the count with nothing between them: 4 + 8 + 9 + 8 = 29 bytes,
             // the middle one longer by its single letter.
             SignalExtensions::WriteObjectArray(w, std::vector<Seat>{{1, ""}, {2, "a"}, {3, ""}});
         },
         {3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 'a', 3, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SignalWriter w;
        c.write(w);
        EXPECT_EQ(Written(w), c.bytes) << c.what;
        // A new writer starts with 64 bytes and none of these cases needs more, so the size of
        // Buffer() says nothing about how much was written.
        EXPECT_EQ(w.Buffer().size(), 64u) << c.what;
    }
    // The constructor taking an int16 writes it at once as the first two bytes, where
    // ReadScopeChannel looks for it.
    SignalWriter channel(int16_t{7});
    EXPECT_EQ(Written(channel), (Bytes{0x07, 0x00}));
}

TEST(SignalWriter, BufferDoublesWithZeroFill) {
    SignalWriter w;
    // The 65th byte is the first that does not fit in the initial 64, which forces one doubling to
    // 128.
    for (int i = 0; i < 65; ++i) w.Write(uint8_t{0x5A});
    ASSERT_EQ(w.Buffer().size(), 128u);
    EXPECT_EQ(w.Position(), 65u);
    for (size_t i = 65; i < 128; ++i) EXPECT_EQ(w.Buffer()[i], 0) << i;

    // A string grows the buffer once, as far as count and bytes need together.
    SignalWriter s;
    s.Write(int32_t{0});
    s.Write(std::string(300, 'x'));
    // 4 bytes of integer, 4 of count and 300 of text make 308; doubling from 64 passes 128 and 256
    // and stops at 512.
    EXPECT_EQ(s.Buffer().size(), 512u);
    EXPECT_EQ(s.Position(), 308u);
}

TEST(SignalReader, ReadsBackEveryKindFromTheWholeBuffer) {
    SignalWriter w(int16_t{12});
    w.Write(true);
    w.Write(uint8_t{250});
    w.Write(-0.25f);
    w.Write(int16_t{-300});
    w.Write(int32_t{-70000});
    // Bit 40 lies in the upper half of the value, so losing the high four bytes would read back as
    // 0.
    w.Write(int64_t{1} << 40);
    w.Write(uint16_t{65535});
    w.Write("مرحبا");
    w.Write(DateTime{630822816000000000, DateTimeKind::Unspecified});
    SignalExtensions::WriteArray(w, std::vector<std::string>{"a", "", "bc"});
    SignalExtensions::WriteArray(w, std::vector<Mode>{Mode::A, Mode::B});
    SignalExtensions::WriteObjectArray(w, std::vector<Seat>{{3, "x"}});

    // Readers take the whole buffer as files and TCP frames carry it: trailing zeros are harmless.
    SignalReader r(w.Buffer());
    EXPECT_EQ(SignalExtensions::ReadScopeChannel(r), 12);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadByte(), 250);
    EXPECT_EQ(r.ReadFloat(), -0.25f);
    EXPECT_EQ(r.ReadInt16(), -300);
    EXPECT_EQ(r.ReadInt32(), -70000);
    EXPECT_EQ(r.ReadInt64(), int64_t{1} << 40);
    EXPECT_EQ(r.ReadUInt16(), 65535);
    EXPECT_EQ(r.ReadString(), "مرحبا");
    EXPECT_EQ(r.ReadDateTime(), (DateTime{630822816000000000, DateTimeKind::Unspecified}));
    EXPECT_EQ(SignalExtensions::ReadArray<std::string>(r), (std::vector<std::string>{"a", "", "bc"}));
    EXPECT_EQ(SignalExtensions::ReadArray<Mode>(r), (std::vector<Mode>{Mode::A, Mode::B}));
    EXPECT_EQ(SignalExtensions::ReadObjectArray<Seat>(r), (std::vector<Seat>{{3, "x"}}));
    // Equal positions show that the reads together consumed exactly what was written and did not
    // stray into the zero tail.
    EXPECT_EQ(r.Position(), w.Position());
}

TEST(SignalReader, LenientForms) {
    SignalReader boolean(Bytes{0x02});
    EXPECT_TRUE(boolean.ReadBoolean());

    // A count of zero or below is the empty string and consumes the count only.
    SignalReader negative(Bytes{0xFB, 0xFF, 0xFF, 0xFF, 0x09});
    // The count bytes are -5 in little-endian two's complement. The 9 after them has to be left
    // for the next read.
    EXPECT_EQ(negative.ReadString(), "");
    EXPECT_EQ(negative.Position(), 4u);
    EXPECT_EQ(negative.ReadByte(), 9);
}

TEST(SignalReader, IllFormedUtf8ReadsAsReplacementCharacters) {
    const std::string R = "\xEF\xBF\xBD";
    // A sequence that starts well but is cut short becomes one replacement, while bytes that
    // cannot belong to a valid sequence become one each. So E2 82 before 'x' gives one, but E0 80
    // 80 gives three, because 80 may not follow E0.
    struct Case {
        const char* what;
        Bytes text;
        std::string read;
    } cases[] = {
        {"valid text is kept",
         {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x82, 0xA1},
         "a\u00e9\u20ac\U0001F0A1"},
        {"stray trail byte", {'a', 0x80, 'b'}, "a" + R + "b"},
        {"lead byte never valid", {0xC0, 0xAF, 0xFF}, R + R + R},
        {"cut sequence then ASCII", {0xE2, 0x82, 'x'}, R + "x"},
        {"cut at the end", {'x', 0xF0, 0x9F, 0x82}, "x" + R},
        {"overlong three-byte form", {0xE0, 0x80, 0x80}, R + R + R},
        {"surrogate", {0xED, 0xA0, 0x80}, R + R + R},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, R + R + R + R},
        {"NUL is text", {'a', 0x00, 'b'}, std::string("a\0b", 3)},
        // Long text is looked at eight bytes at a time, then byte by byte.
        {"stray byte in a whole eight",
         {'a', 'b', 'c', 'd', 'e', 'f', 'g', 0x80, 'h', 'i'},
         "abcdefg" + R + "hi"},
        {"stray byte after the whole eights",
         {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0xFF},
         "abcdefghijklmnop" + R},
    };
    for (const auto& c : cases) {
        // One count byte is enough because the texts here are far shorter than 256 bytes.
        Bytes data = {static_cast<uint8_t>(c.text.size()), 0, 0, 0};
        data.insert(data.end(), c.text.begin(), c.text.end());
        data.push_back(0x2A);
        SignalReader r(data);
        EXPECT_EQ(r.ReadString(), c.read) << c.what;
        EXPECT_EQ(r.ReadByte(), 0x2A) << c.what;  // exactly the counted bytes were consumed
    }
}

TEST(SignalReader, RefusesToReadPastTheEnd) {
    // Each input ends before the read is satisfied or claims an impossible count. A negative array
    // count is an error, unlike a negative string count, which reads as empty. In the last case
    // two seats are claimed, but the eight bytes after the count hold just one with an empty name.
    struct Case {
        const char* what;
        Bytes data;
        std::function<void(SignalReader&)> read;
    } cases[] = {
        {"byte", {}, [](SignalReader& r) { r.ReadByte(); }},
        {"int16", {1}, [](SignalReader& r) { r.ReadInt16(); }},
        {"float", {1, 2, 3}, [](SignalReader& r) { r.ReadFloat(); }},
        {"int64", {1, 2, 3, 4, 5, 6, 7}, [](SignalReader& r) { r.ReadInt64(); }},
        {"date", {1, 2, 3, 4}, [](SignalReader& r) { r.ReadDateTime(); }},
        {"string count", {5, 0, 0}, [](SignalReader& r) { r.ReadString(); }},
        {"string bytes", {5, 0, 0, 0, 'a', 'b'}, [](SignalReader& r) { r.ReadString(); }},
        {"huge string", {0xFF, 0xFF, 0xFF, 0x7F}, [](SignalReader& r) { r.ReadString(); }},
        {"negative array",
         {0xFF, 0xFF, 0xFF, 0xFF},
         [](SignalReader& r) { SignalExtensions::ReadArray<int32_t>(r); }},
        {"array past data",
         {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0},
         [](SignalReader& r) { SignalExtensions::ReadArray<int32_t>(r); }},
        {"huge string array",
         {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0},
         [](SignalReader& r) { SignalExtensions::ReadArray<std::string>(r); }},
        {"negative object array",
         {0, 0, 0, 0x80},
         [](SignalReader& r) { SignalExtensions::ReadObjectArray<Seat>(r); }},
        {"object array past data",
         {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         [](SignalReader& r) { SignalExtensions::ReadObjectArray<Seat>(r); }},
    };
    for (const auto& c : cases) {
        SignalReader r(c.data);
        EXPECT_THROW(c.read(r), SignalReadError) << c.what;
    }
}

// Runs the body with the process's local zone set to `zone`, then puts the old one back.
void WithTimeZone(const char* zone, const std::function<void()>& body) {
    const char* old = std::getenv("TZ");
    // The text is copied because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    std::string saved = old ? old : "";
    setenv("TZ", zone, 1);
    // The C library takes over the new TZ value here; the second call, after the restore, does the
    // same for the old one.
    tzset();
    body();
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// A record that is large in memory but as little as one byte on the wire: a tag, then a note if set.
struct Bulky {
    uint8_t tag = 0;
    std::string note;
    std::array<uint8_t, 4096> scratch{};

    void Serialize(ISignalWriter& w) const {
        w.Write(tag);
        // The note is left out when the tag is 0, and Deserialize makes the same test on the tag
        // it has just read. The scratch array is not sent at all, so a default record is one byte
        // on the wire and over 4096 in memory.
        if (tag) w.Write(note);
    }
    void Deserialize(ISignalReader& r) {
        tag = r.ReadByte();
        if (tag) note = r.ReadString();
    }
};

// The largest single allocation made by `read`.
size_t LargestAllocationOf(const std::function<void()>& read) {
    largestAllocation = 0;
    trackAllocations = true;
    try {
        read();
    } catch (...) {
        // Tracking stops before the exception travels on, so allocations made while it is handled
        // are not counted, and largestAllocation keeps the peak of the failed read.
        trackAllocations = false;
        throw;
    }
    trackAllocations = false;
    return largestAllocation;
}

TEST(SignalReader, HostileCountsClaimNoMoreMemoryThanTheElementsRead) {
    // 1000 records claimed and 1000 bytes follow, but the first record's note runs past the end:
    // reserving the count whole would ask for 4 MB from a 1 KB message.
    Bytes records = {0xE8, 0x03, 0, 0};
    // The first record reads tag 1, then a note length of 0x01010101, about 16.8 million, with
    // under 1000 bytes left.
    records.resize(4 + 1000, 0x01);
    // 2000 strings claimed over 8000 bytes, the third one's count far past the end.
    Bytes strings = {0xD0, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The first two strings have zero counts and are empty; the third count is 0x7F7F7F7F. 2000
    // strings need at least four bytes each, exactly the 8000 present, so the claimed count is not
    // impossible in itself.
    strings.resize(4 + 8000, 0x7F);
    struct Case {
        const char* what;
        const Bytes& data;
        std::function<void(SignalReader&)> read;
    } cases[] = {
        {"records", records, [](SignalReader& r) { SignalExtensions::ReadObjectArray<Bulky>(r); }},
        {"strings", strings, [](SignalReader& r) { SignalExtensions::ReadArray<std::string>(r); }},
    };
    for (const auto& c : cases) {
        SignalReader r(c.data);
        EXPECT_THROW(LargestAllocationOf([&] { c.read(r); }), SignalReadError) << c.what;
        // One Bulky is already larger than this limit, so the failing first record must be read
        // before the result array gets room for it.
        EXPECT_LT(largestAllocation, 1024u) << c.what;  // left as it was when the read threw
    }

    // Records really there still read, growing to at most twice what they hold.
    SignalWriter w;
    SignalExtensions::WriteObjectArray(w, std::vector<Bulky>(300));
    SignalReader honest(Written(w));
    size_t count = 0;
    // The 300 records take 300 bytes on the wire. An array that doubles from one element ends with
    // room for 512, within the bound of 600.
    EXPECT_LE(LargestAllocationOf([&] { count = SignalExtensions::ReadObjectArray<Bulky>(honest).size(); }),
              2 * 300 * sizeof(Bulky));
    EXPECT_EQ(count, 300u);

    // Values whose encoded size is their size in memory are still reserved in one go.
    SignalWriter v;
    SignalExtensions::WriteArray(v, std::vector<int32_t>(300, 5));
    SignalReader ints(Written(v));
    // Doubling from one element would end at a capacity of 512, so exactly 300 shows a single
    // reservation of the full count.
    EXPECT_EQ(SignalExtensions::ReadArray<int32_t>(ints).capacity(), 300u);
}

TEST(DateTime, TicksOutsideYearsOneTo9999AreAReadError) {
    constexpr int64_t maxTicks = 3'155'378'975'999'999'999;
    // The top two bits hold the kind, 0 for unspecified, 1 for universal and 2 for local, and the
    // lower 62 hold the ticks. Those 62 bits reach beyond maxTicks, which leaves a range of
    // encodable values that are not dates.
    constexpr uint64_t utc = uint64_t{1} << 62, local = uint64_t{2} << 62;
    // The last case holds minus one hour wrapped into 62 bits: 2^62 less 3600 seconds of ticks.
    // With no zone offset to add, it falls before year 1.
    struct Case {
        const char* what;
        uint64_t binary;
        bool valid;
    } cases[] = {
        {"unspecified year 1", 0, true},
        {"unspecified last tick of 9999", maxTicks, true},
        {"unspecified year 10000", maxTicks + 1, false},
        {"universal last tick of 9999", utc | maxTicks, true},
        {"universal past 9999", utc | (maxTicks + 1), false},
        {"universal top of the tick range", utc | ((uint64_t{1} << 62) - 1), false},
        {"local past 9999", local | (uint64_t{3'200'000'000'000'000'000}), false},
        {"local before year 1", local | ((uint64_t{1} << 62) - 3600 * DateTime::TicksPerSecond), false},
    };
    // In UTC a local time equals its universal time, so the limits apply to the encoded ticks
    // without a shift.
    WithTimeZone("UTC", [&] {
        for (const auto& c : cases) {
            SignalWriter w;
            // A date occupies the same eight bytes as an int64, so writing the raw integer can
            // produce values outside the valid years.
            w.Write(static_cast<int64_t>(c.binary));
            SignalReader r(Written(w));
            if (c.valid)
                EXPECT_NO_THROW(r.ReadDateTime()) << c.what;
            else
                EXPECT_THROW(r.ReadDateTime(), SignalReadError) << c.what;
        }
    });
}

TEST(DateTime, LocalTimeTravelsAsUniversalTime) {
    WithTimeZone("UTC-3", [] {  // POSIX sign: three hours ahead of UTC
        DateTime utc = DateTime::FromUnixSeconds(946684800, DateTimeKind::Utc);
        DateTime local = utc.ToLocalTime();
        EXPECT_EQ(local.kind, DateTimeKind::Local);
        EXPECT_EQ(local.ticks - utc.ticks, 3 * 3600 * DateTime::TicksPerSecond);

        SignalWriter w;
        w.Write(local);
        // Kind bits 2 over the universal ticks of the instant.
        EXPECT_EQ(Written(w), (Bytes{0x00, 0x40, 0xE4, 0x47, 0x02, 0x22, 0xC1, 0x88}));
        SignalReader r(Written(w));
        EXPECT_EQ(r.ReadDateTime(), local);
    });
    // Read on a device in another zone, the same instant shows that zone's local time.
    SignalWriter w;
    WithTimeZone("UTC-3", [&] { w.Write(DateTime::FromUnixSeconds(946684800).ToLocalTime()); });
    // UTC+5 means five hours behind UTC in POSIX notation, eight hours from the zone of writing.
    // The local ticks therefore differ between the two, and the comparison is made in universal
    // time.
    WithTimeZone("UTC+5", [&] {
        SignalReader r(Written(w));
        DateTime read = r.ReadDateTime();
        EXPECT_EQ(read.kind, DateTimeKind::Local);
        EXPECT_EQ(read.ToUniversalTime(), DateTime::FromUnixSeconds(946684800));
    });
}

TEST(DateTime, LocalTimeBeforeTheEpochOfTicksWraps) {
    WithTimeZone("UTC-3", [] {
        // One o'clock on the first day of year 1, three hours ahead of UTC, is minus two hours in
        // universal ticks. It is stored as 2^62 less two hours; the reader has to take that as
        // negative, and adding three hours gives one o'clock again.
        DateTime nearYearOne{3600 * DateTime::TicksPerSecond,
                             DateTimeKind::Local};  // universal time is negative
        SignalWriter w;
        w.Write(nearYearOne);
        SignalReader r(Written(w));
        EXPECT_EQ(r.ReadDateTime(), nearYearOne);
    });
}

}  // namespace
}  // namespace oudiro
