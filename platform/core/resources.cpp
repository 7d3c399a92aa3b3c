/*
 * Packs strings, dialogs, menus, accelerators and images into a checksummed binary blob, unpacks
 * such blobs, and serves look-ups from shared libraries that export them. `encodeResources` writes
 * tagged records behind a fixed header; `decodeResources` checks the header and hands the records
 * to `decodeResourcePayload`, so the two sides must keep the same field order. `LoadLibrary`
 * searches the resource folders and gives out a handle that lasts until `FreeLibrary`, while
 * `libraryResources` keeps what it loads for the whole run. The find functions return pointers
 * into the library's own set, which die with the library.
 */
#include "platform/core/resources.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/byte_reader.h"
#include "platform/core/handle_table.h"
#include "platform/core/immortal.h"

#ifndef VARNOLT_LIBDIR_FROM_BINDIR
// Must be a string literal, because `resourceFolders` joins it to "/" at compile time.
#define VARNOLT_LIBDIR_FROM_BINDIR "../lib"
#endif
#ifndef VARNOLT_INSTALL_LIBDIR
#define VARNOLT_INSTALL_LIBDIR "/usr/local/lib"
#endif

namespace winsys {
// One library: the decoded set and the indexes over it. The maps hold positions in the set's
// vectors, so those vectors must not be reordered or shortened once `index` has run.
struct HINSTANCE__ {
    ResourceSet set;
    void* module = nullptr; // dlopen handle, null for resources made in memory
    std::unordered_map<std::string, std::size_t> dialogs;
    std::unordered_map<std::string, std::size_t> menus;
    std::unordered_map<std::string, std::size_t> accelerators;
    std::unordered_map<std::string, std::size_t> images; // key: kind digit + upper-case name
};

namespace {

// "VRES", the format version and a reserved word, the payload's length and its CRC-32.
constexpr std::array<BYTE, 4> kMagic = {'V', 'R', 'E', 'S'};
// The decoder accepts exactly this number, so blobs and the code that reads them have to change
// together.
constexpr WORD kFormatVersion = 1;
// Magic 4, version 2, reserved 2, payload length 4 and checksum 4 make 16 bytes.
constexpr std::size_t kHeaderSize = 16;

// The first byte of each record. The values are stored in blobs, so renumbering them makes
// existing blobs unreadable.
enum Tag : BYTE { kString = 1, kDialog = 2, kMenu = 3, kAccelerators = 4, kImage = 5 };

// Popups nest a few levels at most; the limit keeps a hostile blob from exhausting the stack.
constexpr int kMaxMenuDepth = 8;

// zlib's CRC-32 is the same checksum, several times faster than a byte-wise table: the
// message table of every command line run checks a whole resource library.
DWORD checksumOf(std::span<const BYTE> bytes) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes lengths as 32-bit counts.
    constexpr std::size_t kMostAtOnce = 1u << 30;
    // Passing the running value back in gives the same sum as one pass over everything. 2.5 GiB
    // takes three rounds; an empty span takes none and keeps the starting value.
    for (std::size_t done = 0; done < bytes.size(); done += kMostAtOnce) {
        const std::size_t n = std::min(kMostAtOnce, bytes.size() - done);
        crc = ::crc32(crc, bytes.data() + done, static_cast<uInt>(n));
    }
    return static_cast<DWORD>(crc);
}

// Names are folded with this both when indexed and when looked up, which is what makes look-ups
// ignore case. The cast to unsigned char is needed because toupper is undefined for negative
// values.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Collects the blob's bytes, low byte first. A value that does not fit only marks the writer as
// failed and writing goes on, so callers need no check after each field; `encodeResources` asks
// `ok()` once at the end.
class Writer {
public:
    void u8(unsigned v) { bytes_.push_back(static_cast<BYTE>(v)); }
    // 0x1234 is stored as 34 12.
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(DWORD v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Negative values keep their two's complement form: -2 becomes 0xFFFE, stored as FE FF.
    void i16(int v) { u16(static_cast<unsigned>(v) & 0xFFFF); }
    void i32(int v) { u32(static_cast<DWORD>(v)); }
    void text(const std::string& s) {
        // The length field has 16 bits, and `readText` refuses a NUL inside a text, so either
        // would make a blob that cannot be read back.
        if (s.size() > 0xFFFF || s.find('\0') != std::string::npos)
            ok_ = false;
        u16(static_cast<unsigned>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    void raw(std::span<const BYTE> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void fail() { ok_ = false; }
    bool ok() const { return ok_; }
    std::vector<BYTE>& bytes() { return bytes_; }

private:
    std::vector<BYTE> bytes_;
    bool ok_ = true;
};

// A u16 length and the characters, which hold no NUL.
std::string readText(ByteReader& r) {
    const std::size_t n = r.u16();
    const BYTE* p = r.take(n);
    if (p == nullptr)
        return {};
    std::string s(reinterpret_cast<const char*>(p), n);
    // Callers judge the input by the reader's state and not by the returned text, so a bad text
    // has to stop the reader.
    if (s.find('\0') != std::string::npos)
        r.stop();
    return s;
}

// A u32 length and the bytes, where they stand in the blob.
std::span<const BYTE> readBlock(ByteReader& r) {
    const std::size_t n = r.u32();
    const BYTE* p = r.take(n);
    if (p == nullptr)
        return {};
    // Nothing is copied: the span is good only as long as the blob it points into.
    return {p, n};
}

bool fitsI16(int v) {
    return v >= -32768 && v <= 32767;
}

// Position and size in dialog units, each a signed 16-bit field.
void writeBox(Writer& w, int x, int y, int cx, int cy) {
    for (int v : {x, y, cx, cy}) {
        // The field is still written after a failure; the marked writer's bytes are never
        // returned.
        if (!fitsI16(v))
            w.fail();
        w.i16(v);
    }
}

// Serves dialogs and controls alike, and must read the four fields in the order `writeBox` writes
// them.
template <typename T>
void readBox(ByteReader& r, T& item) {
    item.x = r.i16();
    item.y = r.i16();
    item.cx = r.i16();
    item.cy = r.i16();
}

// Writes the item count, then each item's text, id and flags, with a popup's own list following it
// directly. The limits match those of `decodeMenuItems`, so that what is encoded can be decoded.
void encodeMenuItems(Writer& w, const std::vector<MenuItem>& items, int depth) {
    if (depth > kMaxMenuDepth || items.size() > 0xFFFF)
        w.fail();
    w.u16(static_cast<unsigned>(items.size()));
    for (const MenuItem& item : items) {
        // Children are written for popups only, so an ordinary item that has some would lose them
        // silently; it is refused instead.
        if (item.id > 0xFFFF || item.flags > 0xFFFF || (!item.isPopup() && !item.items.empty()))
            w.fail();
        w.text(item.text);
        w.u16(item.id & 0xFFFF);
        w.u16(item.flags & 0xFFFF);
        if (item.isPopup())
            encodeMenuItems(w, item.items, depth + 1);
    }
}

// Reads the lists as `encodeMenuItems` nests them. The outermost list has depth 0, so lists down
// to depth 8 are accepted.
bool decodeMenuItems(ByteReader& r, std::vector<MenuItem>& items, int depth) {
    if (depth > kMaxMenuDepth)
        return false;
    // The six bytes are an empty text's length, the id and the flags, two each. With 12 bytes left
    // a count of 3 is refused before `resize` sets aside memory for it.
    unsigned count = r.u16();
    // Each item takes at least six bytes: a count larger than that is a lie.
    if (count > r.remaining() / 6)
        return false;
    items.resize(count);
    for (MenuItem& item : items) {
        item.text = readText(r);
        item.id = r.u16();
        item.flags = r.u16();
        // Tested before the popup question, so that an item that was not fully read never decides
        // whether a nested list follows.
        if (r.cutShort())
            return false;
        if (item.isPopup() && !decodeMenuItems(r, item.items, depth + 1))
            return false;
    }
    // Matters for an empty list, where the loop never checks whether the count itself could be
    // read.
    return !r.cutShort();
}

// `bytes` are the image's own, which need not be kept in `image` yet.
bool validImage(const ImageResource& image, std::span<const BYTE> bytes) {
    if (image.width < 1 || image.height < 1 || image.width > kMaxImageSide ||
        image.height > kMaxImageSide)
        return false;
    // The hotspot must lie on a pixel: an image 32 wide allows 0 to 31.
    if (image.hotspotX < 0 || image.hotspotY < 0 || image.hotspotX >= image.width ||
        image.hotspotY >= image.height)
        return false;
    if (image.format == ImageFormat::Png) {
        static constexpr BYTE kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The signature alone is not enough, at least one byte must follow it. The size test has
        // to come first, since the comparison reads eight bytes without looking at the length.
        return bytes.size() > sizeof kPng &&
               std::equal(std::begin(kPng), std::end(kPng), bytes.begin());
    }
    if (image.format == ImageFormat::Svg) {
        static constexpr std::string_view kSvg = "<svg";
        // An SVG may open with an XML declaration or comments, so the tag is looked for throughout
        // the data and not just at the start.
        return std::search(bytes.begin(), bytes.end(), kSvg.begin(), kSvg.end()) != bytes.end();
    }
    return false;
}

// Takes the raw byte, so that it is checked before being cast to `ImageKind`.
bool validKind(unsigned kind) {
    return kind >= 1 && kind <= 3;
}

// Kind 2 and "open" give "2OPEN". As valid kinds are single digits, the first character is the
// kind and the rest the name, and images of different kinds may share a name.
std::string imageKey(ImageKind kind, std::string_view name) {
    return std::to_string(static_cast<int>(kind)) + upper(name);
}

// Builds the look-up indexes; false when a name is used twice within its kind.
bool index(HINSTANCE__& lib) {
    // `emplace` leaves an existing entry alone and reports false, which is how a repeated name
    // shows.
    auto add = [](auto& map, std::string key, std::size_t i) {
        return map.emplace(std::move(key), i).second;
    };
    for (std::size_t i = 0; i < lib.set.dialogs.size(); ++i)
        if (!add(lib.dialogs, upper(lib.set.dialogs[i].name), i))
            return false;
    for (std::size_t i = 0; i < lib.set.menus.size(); ++i)
        if (!add(lib.menus, upper(lib.set.menus[i].name), i))
            return false;
    for (std::size_t i = 0; i < lib.set.accelerators.size(); ++i)
        if (!add(lib.accelerators, upper(lib.set.accelerators[i].name), i))
            return false;
    for (std::size_t i = 0; i < lib.set.images.size(); ++i) {
        const ImageResource& image = lib.set.images[i];
        if (!add(lib.images, imageKey(image.kind, image.name), i))
            return false;
    }
    return true;
}

// Names are unique per kind; the libraries' look-ups rely on it.
bool uniqueNames(const ResourceSet& set) {
    std::unordered_set<std::string> seen;
    // One set serves every kind because the first character tells them apart: a dialog and a menu
    // both called "main" become "DMAIN" and "MMAIN".
    auto fresh = [&](char kind, std::string_view name) {
        return seen.insert(kind + upper(name)).second;
    };
    for (const auto& d : set.dialogs)
        if (!fresh('D', d.name))
            return false;
    for (const auto& m : set.menus)
        if (!fresh('M', m.name))
            return false;
    for (const auto& a : set.accelerators)
        if (!fresh('A', a.name))
            return false;
    // Images use their kind's digit, the same division by kind as `imageKey` makes.
    for (const auto& i : set.images)
        if (!fresh(static_cast<char>('0' + static_cast<int>(i.kind)), i.name))
            return false;
    return true;
}

// The set is moved in before indexing, because `index` reads it from the library. Null means a
// name was used twice; sets given to `openResources` have not been through the decoder, so this is
// where theirs are checked.
std::unique_ptr<HINSTANCE__> makeLibrary(ResourceSet set) {
    auto lib = std::make_unique<HINSTANCE__>();
    lib->set = std::move(set);
    if (!index(*lib))
        return nullptr;
    return lib;
}

// Library names come from WIN.INI ("VNRSC" + the language); only plain names are looked for.
std::optional<std::string> plainName(const char* name) {
    if (name == nullptr)
        return std::nullopt;
    std::string n = upper(name);
    // "vnrsc.dll" and "VNRSC" both give "VNRSC". A bare ".DLL" is left whole and then refused for
    // its dot.
    if (n.size() > 4 && n.ends_with(".DLL"))
        n.resize(n.size() - 4);
    if (n.empty() || n.size() > 64)
        return std::nullopt;
    // The name becomes part of a file path and of a symbol name. Without slashes and dots it
    // cannot point outside the search folders.
    for (char c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return std::nullopt;
    return n;
}

// Whether [data, data + size) lies inside one loaded segment of one module: a library whose
// size symbol claims more than it holds is refused before a byte is read.
bool insideLoadedSegment(const void* data, std::uint64_t size) {
    struct Query {
        std::uintptr_t start;
        std::uint64_t size;
        bool inside;
    } query{reinterpret_cast<std::uintptr_t>(data), size, false};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* context) {
            // The callback is a plain C function pointer and can capture nothing, so the question
            // and its answer travel through `context`.
            auto* q = static_cast<Query*>(context);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& segment = info->dlpi_phdr[i];
                // Only PT_LOAD entries describe memory that is mapped from the module.
                if (segment.p_type != PT_LOAD)
                    continue;
                // Segment addresses are relative to where the module was loaded.
                const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                const std::uintptr_t end = begin + segment.p_memsz;
                // The size is compared with the room left, as start + size could wrap round. In a
                // segment from 0x1000 to 0x3000, a start of 0x2000 leaves room for 0x1000 bytes.
                if (q->start >= begin && q->start <= end && q->size <= end - q->start) {
                    q->inside = true;
                    // A non-zero result ends the walk over the modules.
                    return 1;
                }
            }
            return 0;
        },
        &query);
    return query.inside;
}

// The exported blob of a loaded module (or of everything loaded, for RTLD_DEFAULT).
std::optional<std::span<const BYTE>> exportedBlob(void* module, const std::string& name) {
    // A library NAME exports two symbols: varnolt_resources_NAME, the bytes, and
    // varnolt_resources_NAME_size, a 64-bit count.
    const std::string symbol = "varnolt_resources_" + name;
    const auto* data = static_cast<const BYTE*>(::dlsym(module, symbol.c_str()));
    const auto* size =
        static_cast<const std::uint64_t*>(::dlsym(module, (symbol + "_size").c_str()));
    // The order matters: the size variable is itself shown to lie in loaded memory before its
    // value is read for the second check.
    if (data == nullptr || size == nullptr || !insideLoadedSegment(size, sizeof *size) ||
        !insideLoadedSegment(data, *size))
        return std::nullopt;
    // The span points into the module's memory, so it must be decoded before the module is closed.
    return std::span<const BYTE>(data, static_cast<std::size_t>(*size));
}

} // namespace

// Returns the first control with this id when several share it, null when there is none. The
// pointer lasts as long as the template's control list is unchanged.
const DialogControl* DialogTemplate::control(int id) const {
    for (const DialogControl& c : controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Writes the records kind by kind and puts the header before them once their length and checksum
// are known. Nullopt when a value does not fit its field, an image is not valid or a name is
// repeated; no partial blob is returned.
std::optional<std::vector<BYTE>> encodeResources(const ResourceSet& set) {
    Writer w;
    for (const auto& [id, text] : set.strings) {
        if (id > 0xFFFF)
            w.fail();
        w.u8(kString);
        w.u16(id);
        w.text(text);
    }
    for (const DialogTemplate& d : set.dialogs) {
        w.u8(kDialog);
        w.text(d.name);
        w.u32(d.style);
        writeBox(w, d.x, d.y, d.cx, d.cy);
        w.text(d.caption);
        w.text(d.className);
        w.text(d.menu);
        w.text(d.fontName);
        if (d.fontSize < 0 || d.fontSize > 0xFFFF || d.controls.size() > 0xFFFF)
            w.fail();
        w.u16(static_cast<unsigned>(d.fontSize));
        w.u16(static_cast<unsigned>(d.controls.size()));
        for (const DialogControl& c : d.controls) {
            w.text(c.className);
            w.text(c.text);
            // The range takes in both signed and unsigned 16-bit ids, which is why 32 bits are
            // stored: -1 and 65535 stay different.
            if (c.id < -32768 || c.id > 0xFFFF)
                w.fail();
            w.i32(c.id);
            writeBox(w, c.x, c.y, c.cx, c.cy);
            w.u32(c.style);
        }
    }
    // Menus have no item count of their own here; `encodeMenuItems` writes it as part of the
    // outermost list.
    for (const MenuTemplate& m : set.menus) {
        w.u8(kMenu);
        w.text(m.name);
        encodeMenuItems(w, m.items, 0);
    }
    for (const AcceleratorTable& t : set.accelerators) {
        w.u8(kAccelerators);
        w.text(t.name);
        if (t.entries.size() > 0xFFFF)
            w.fail();
        w.u16(static_cast<unsigned>(t.entries.size()));
        // Five bytes for each entry, the figure the decoder uses to judge the count.
        for (const Accelerator& a : t.entries) {
            w.u16(a.key);
            w.u8(a.flags);
            w.u16(a.command);
        }
    }
    for (const ImageResource& image : set.images) {
        // The length is stored in 32 bits, and a longer image would be recorded with a wrong one.
        if (!validImage(image, image.bytes) || image.bytes.size() > 0xFFFFFFFFu)
            w.fail();
        w.u8(kImage);
        w.u8(static_cast<unsigned>(image.kind));
        w.text(image.name);
        w.u8(static_cast<unsigned>(image.format));
        w.u16(static_cast<unsigned>(image.width));
        w.u16(static_cast<unsigned>(image.height));
        w.u16(static_cast<unsigned>(image.hotspotX));
        w.u16(static_cast<unsigned>(image.hotspotY));
        w.u32(static_cast<DWORD>(image.bytes.size()));
        w.raw(image.bytes);
    }
    if (!w.ok() || w.bytes().size() > 0xFFFFFFFFu)
        return std::nullopt;

    // The decoder refuses a name used twice; so does the encoder.
    if (!uniqueNames(set))
        return std::nullopt;

    Writer out;
    out.raw(kMagic);
    out.u16(kFormatVersion);
    // The reserved word; the decoder refuses anything but 0 here.
    out.u16(0);
    out.u32(static_cast<DWORD>(w.bytes().size()));
    out.u32(checksumOf(w.bytes()));
    out.raw(w.bytes());
    // `bytes()` gives a reference to a member, so without the move the whole blob would be copied.
    return std::move(out.bytes());
}

std::optional<ResourceSet> decodeResources(std::span<const BYTE> blob, ImageBytes imageBytes) {
    // Limited to the bytes there are, so a blob shorter than the header shows up as a reader cut
    // short.
    ByteReader header(blob.first(std::min(blob.size(), kHeaderSize)));
    std::array<BYTE, 4> magic{};
    for (BYTE& b : magic)
        b = static_cast<BYTE>(header.u8());
    const unsigned version = header.u16();
    const unsigned reserved = header.u16();
    const DWORD length = header.u32();
    const DWORD checksum = header.u32();
    // `cutShort` comes first: it rules out a blob under 16 bytes, for which the subtraction would
    // wrap. The length must match exactly, so a blob of 100 bytes has to state 84, and trailing
    // bytes are refused.
    if (header.cutShort() || magic != kMagic || version != kFormatVersion || reserved != 0 ||
        length != blob.size() - kHeaderSize)
        return std::nullopt;
    const auto payload = blob.subspan(kHeaderSize);
    // Damage is found here, before the records are interpreted.
    if (checksumOf(payload) != checksum)
        return std::nullopt;
    return decodeResourcePayload(payload, imageBytes);
}

// Can be called without the header and checksum, so it checks each count, range and name itself.
// The result is all or nothing; an empty payload gives an empty set.
std::optional<ResourceSet> decodeResourcePayload(std::span<const BYTE> payload,
                                                 ImageBytes imageBytes) {
    ResourceSet set;
    ByteReader r(payload);
    // A record has no overall length, so the next one starts where the last field of the one
    // before ended.
    while (!r.cutShort() && !r.atEnd()) {
        switch (r.u8()) {
        case kString: {
            const UINT id = r.u16();
            std::string text = readText(r);
            // `emplace` fails for an id that is already there, so a repeated string id refuses the
            // payload instead of replacing the earlier text.
            if (r.cutShort() || !set.strings.emplace(id, std::move(text)).second)
                return std::nullopt;
            break;
        }
        case kDialog: {
            DialogTemplate d;
            d.name = readText(r);
            d.style = r.u32();
            readBox(r, d);
            d.caption = readText(r);
            d.className = readText(r);
            d.menu = readText(r);
            d.fontName = readText(r);
            d.fontSize = static_cast<int>(r.u16());
            // The least a control can take is two empty texts at 2 bytes each, the id 4, the box 8
            // and the style 4, together 20.
            const unsigned count = r.u16();
            // A control takes at least 20 bytes.
            if (r.cutShort() || count > r.remaining() / 20)
                return std::nullopt;
            d.controls.resize(count);
            for (DialogControl& c : d.controls) {
                c.className = readText(r);
                c.text = readText(r);
                c.id = r.i32();
                readBox(r, c);
                c.style = r.u32();
                // The same range as in `encodeResources`; the 32-bit field could hold far more.
                if (c.id < -32768 || c.id > 0xFFFF)
                    return std::nullopt;
            }
            if (r.cutShort())
                return std::nullopt;
            set.dialogs.push_back(std::move(d));
            break;
        }
        case kMenu: {
            MenuTemplate m;
            m.name = readText(r);
            if (r.cutShort() || !decodeMenuItems(r, m.items, 0))
                return std::nullopt;
            set.menus.push_back(std::move(m));
            break;
        }
        case kAccelerators: {
            AcceleratorTable t;
            t.name = readText(r);
            const unsigned count = r.u16();
            // Key 2, flags 1 and command 2 make five bytes, so 23 bytes left allow no more than
            // four entries.
            if (r.cutShort() || count > r.remaining() / 5)
                return std::nullopt;
            t.entries.resize(count);
            for (Accelerator& a : t.entries) {
                a.key = static_cast<WORD>(r.u16());
                a.flags = static_cast<BYTE>(r.u8());
                a.command = static_cast<WORD>(r.u16());
            }
            if (r.cutShort())
                return std::nullopt;
            set.accelerators.push_back(std::move(t));
            break;
        }
        case kImage: {
            ImageResource image;
            // Kind and format stay plain numbers until they have been checked, so that no enum
            // ever holds an unknown value.
            const unsigned kind = r.u8();
            image.name = readText(r);
            const unsigned format = r.u8();
            image.width = static_cast<int>(r.u16());
            image.height = static_cast<int>(r.u16());
            image.hotspotX = static_cast<int>(r.u16());
            image.hotspotY = static_cast<int>(r.u16());
            const std::span<const BYTE> bytes = readBlock(r);
            if (r.cutShort() || !validKind(kind) || (format != 1 && format != 2))
                return std::nullopt;
            image.kind = static_cast<ImageKind>(kind);
            image.format = static_cast<ImageFormat>(format);
            // Checks the bytes where they stand in the payload, so a bad image is refused before
            // anything is copied.
            if (!validImage(image, bytes))
                return std::nullopt;
            // Otherwise the image keeps its name and sizes but has no bytes; `encodeResources`
            // would refuse such a set.
            if (imageBytes == ImageBytes::kept)
                image.bytes.assign(bytes.begin(), bytes.end());
            set.images.push_back(std::move(image));
            break;
        }
        default:
            // With no length to skip by, there is no way past a record of unknown kind.
            return std::nullopt;
        }
    }
    // The loop also ends when the reader runs short, so that has to be told apart from a proper
    // end.
    if (r.cutShort() || !uniqueNames(set))
        return std::nullopt;
    return set;
}

namespace {

// The libraries that LoadLibrary and openResources hand out, each owned here until
// FreeLibrary. Those of libraryResources are not among them: they live for the whole run.
struct OpenLibraries {
    // Held while `handles` is changed.
    std::mutex guard;
    HandleTable<HINSTANCE__> handles;
};

OpenLibraries& openLibraries() {
    static Immortal<OpenLibraries> libraries;
    return *libraries;
}

// The lock covers adding the handle and no more. Look-ups through a handle take no lock, so a
// library must not be freed while another thread still uses it.
HINSTANCE handOut(std::unique_ptr<HINSTANCE__> library) {
    OpenLibraries& open = openLibraries();
    std::lock_guard lock(open.guard);
    return open.handles.add(std::move(library));
}

} // namespace

// The library has no module behind it, so `FreeLibrary` just drops the set.
HINSTANCE openResources(ResourceSet set) {
    return handOut(makeLibrary(std::move(set)));
}

namespace {

// Has no destructor that closes `module`: whoever receives it must close it or hand it to a
// library.
struct OpenedModule {
    void* module = nullptr;
    ResourceSet set;
};

// The first library NAME of the search folders, opened and decoded; the caller closes the
// module. Nullopt when there is none, or when the first one is damaged: a damaged library is
// refused, not passed over for an older copy further on.
std::optional<OpenedModule> openModule(const char* name, ImageBytes imageBytes) {
    const auto plain = plainName(name);
    if (!plain)
        return std::nullopt;
    // The file name carries the upper-case name, for example libVNRSC.so.
    const std::string file = "lib" + *plain + ".so";
    for (const std::string& folder : resourceFolders()) {
        const std::string path = folder + "/" + file;
        if (::access(path.c_str(), R_OK) != 0)
            continue;
        // RTLD_LOCAL keeps the symbols out of the global scope, so they are asked for through this
        // handle.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            continue;
        const auto blob = exportedBlob(module, *plain);
        std::optional<ResourceSet> set;
        if (blob)
            set = decodeResources(*blob, imageBytes);
        if (!set) {
            ::dlclose(module);
            return std::nullopt;
        }
        // The module stays open on success only; the refusal above closes it.
        return OpenedModule{module, std::move(*set)};
    }
    return std::nullopt;
}

} // namespace

HINSTANCE LoadLibrary(const char* name) {
    std::optional<OpenedModule> opened = openModule(name, ImageBytes::kept);
    if (!opened)
        return nullptr;
    // Until the library exists nothing owns the module, so a failure here has to close it.
    std::unique_ptr<HINSTANCE__> lib = makeLibrary(std::move(opened->set));
    if (!lib) {
        ::dlclose(opened->module);
        return nullptr;
    }
    // From here on `FreeLibrary` closes the module.
    lib->module = opened->module;
    return handOut(std::move(lib));
}

std::optional<std::map<UINT, std::string>> LoadLibraryStrings(const char* name) {
    // The images are still checked, so a damaged library is refused just as `LoadLibrary` refuses
    // it, but their bytes are not copied, as they would be thrown away.
    std::optional<OpenedModule> opened = openModule(name, ImageBytes::checkedOnly);
    if (!opened)
        return std::nullopt;
    ::dlclose(opened->module);
    // The strings are copies made by `readText`, so they outlast the module closed above.
    return std::move(opened->set.strings);
}

void FreeLibrary(HINSTANCE library) {
    // Declared outside the block so that the library is destroyed after the lock has been
    // released.
    std::unique_ptr<HINSTANCE__> owned;
    {
        OpenLibraries& open = openLibraries();
        std::lock_guard lock(open.guard);
        owned = open.handles.take(library);
    }
    if (!owned)
        return;
    // Read before `reset`, which destroys the object holding it. The library goes first and its
    // module after it.
    void* module = owned->module;
    owned.reset();
    if (module != nullptr)
        ::dlclose(module);
}

// Gives the same handle each time for a name, whatever its case. The handle belongs to `loaded`
// and is not one to pass to `FreeLibrary`.
HINSTANCE libraryResources(const char* name) {
    const auto plain = plainName(name);
    if (!plain)
        return nullptr;
    static std::mutex guard;
    static std::unordered_map<std::string, std::unique_ptr<HINSTANCE__>> loaded;
    // Held through the whole load, so two threads asking for the same name cannot both load it.
    std::lock_guard lock(guard);
    if (auto it = loaded.find(*plain); it != loaded.end())
        return it->second.get();
    // Looks among what is already loaded before any file is opened.
    auto blob = exportedBlob(RTLD_DEFAULT, *plain);
    if (!blob) {
        // A library whose code nothing has called yet may not be loaded (the linker drops
        // libraries it sees no use of): it is opened by its file, and stays open for the run.
        std::string lower = *plain;
        // These files have lower-case names, unlike those `openModule` looks for.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A name without a slash is left to the dynamic loader's own search path;
        // `resourceFolders` plays no part.
        if (void* module = ::dlopen(("lib" + lower + ".so").c_str(), RTLD_NOW | RTLD_LOCAL))
            blob = exportedBlob(module, *plain);
    }
    if (!blob)
        return nullptr;
    auto set = decodeResources(*blob);
    // Failures are not remembered, so the next call for the name tries again.
    if (!set)
        return nullptr;
    auto lib = makeLibrary(std::move(*set));
    if (!lib)
        return nullptr;
    // Taken before the pointer is moved into the map. The map holds pointers, so the library stays
    // where it is when the map grows.
    HINSTANCE handle = lib.get();
    loaded.emplace(*plain, std::move(lib));
    return handle;
}

// The text still belongs to the library. Null stands for no library or no such id, which keeps a
// missing string apart from an empty one.
const std::string* findString(HINSTANCE library, UINT id) {
    if (library == nullptr)
        return nullptr;
    auto it = library->set.strings.find(id);
    return it == library->set.strings.end() ? nullptr : &it->second;
}

int LoadString(HINSTANCE library, UINT id, char* out, int size) {
    if (out == nullptr || size <= 0)
        return 0;
    // Done before the look-up, so that `out` is a proper empty string when the id is not found.
    out[0] = '\0';
    const std::string* text = findString(library, id);
    if (text == nullptr)
        return 0;
    // One place is kept for the NUL: "Hello" with size 4 gives "Hel" and returns 3. The cut is
    // made by bytes.
    const std::size_t n = std::min(text->size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, text->data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

namespace {
// Shared by dialogs, menus and accelerators. `map` must be the index built over `items`, since its
// positions are used unchecked.
template <typename T>
const T* lookUp(const std::unordered_map<std::string, std::size_t>& map,
                const std::vector<T>& items, const char* name) {
    if (name == nullptr)
        return nullptr;
    auto it = map.find(upper(name));
    return it == map.end() ? nullptr : &items[it->second];
}
} // namespace

const DialogTemplate* findDialogTemplate(HINSTANCE library, const char* name) {
    return library ? lookUp(library->dialogs, library->set.dialogs, name) : nullptr;
}

const MenuTemplate* findMenu(HINSTANCE library, const char* name) {
    return library ? lookUp(library->menus, library->set.menus, name) : nullptr;
}

const AcceleratorTable* findAccelerators(HINSTANCE library, const char* name) {
    return library ? lookUp(library->accelerators, library->set.accelerators, name) : nullptr;
}

const ImageResource* findImage(HINSTANCE library, ImageKind kind, const char* name) {
    if (library == nullptr || name == nullptr)
        return nullptr;
    // Images have their own look-up because their keys start with the kind.
    auto it = library->images.find(imageKey(kind, name));
    return it == library->images.end() ? nullptr : &library->set.images[it->second];
}

// Numbered images are stored under a name: 101 is looked up as "#101".
const ImageResource* findImage(HINSTANCE library, ImageKind kind, UINT number) {
    return findImage(library, kind, ("#" + std::to_string(number)).c_str());
}

// Gives the library's own set, not a copy; it is gone once the library is freed.
const ResourceSet* libraryContents(HINSTANCE library) {
    return library ? &library->set : nullptr;
}

// The order is the order of search, so the folder named in the environment wins over those near
// the program, and the fixed folders come last.
std::vector<std::string> resourceFolders() {
    std::vector<std::string> folders;
    if (const char* dir = std::getenv("VARNOLT_RESOURCE_DIR"); dir != nullptr && *dir != '\0')
        folders.emplace_back(dir);
    std::array<char, 4096> path{};
    // readlink adds no NUL, so the text is built from the returned length. On failure the two
    // folders near the program are left out.
    if (const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1); n > 0) {
        const std::string exe(path.data(), static_cast<std::size_t>(n));
        // For /opt/app/bin/prog this adds /opt/app/bin and, by default, /opt/app/bin/../lib. A
        // program directly in the root folder adds neither.
        if (const auto slash = exe.rfind('/'); slash != std::string::npos && slash > 0) {
            folders.push_back(exe.substr(0, slash));
            // An installed program finds its own libraries wherever the prefix was put.
            folders.push_back(exe.substr(0, slash) + "/" VARNOLT_LIBDIR_FROM_BINDIR);
        }
    }
    folders.emplace_back(VARNOLT_INSTALL_LIBDIR);
    folders.emplace_back(VARNOLT_BUILD_RESOURCE_DIR);
    return folders;
}

} // namespace winsys
