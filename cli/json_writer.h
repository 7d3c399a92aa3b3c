#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// A small JSON writer: objects and arrays nested by begin/end calls, indented two spaces.
// Texts are the program's 8-bit Windows texts and are written as UTF-8.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next value inside an object.
    JsonWriter& key(const char* name);

    void value(const char* text);
    void value(const std::string& text) { value(text.c_str()); }
    void value(std::int64_t number);
    void boolean(bool flag);
    void null();

    template <class T>
    void field(const char* name, const T& v) {
        key(name);
        value(v);
    }
    // Ends the output with a newline.
    void finish();

    // An 8-bit Windows text as a quoted, escaped JSON string.
    static std::string quote(const char* text);

private:
    void beforeValue();
    void newline();

    struct Level {
        bool object;
        bool empty = true;
    };
    std::ostream& out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};
