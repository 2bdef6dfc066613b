#pragma once
// A small streaming JSON writer for the command-line tools: objects, arrays,
// integers, booleans and strings. Strings are 8-bit Latin-1 text (as in level
// files) and come out as UTF-8 with the escapes JSON needs.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tsl {

class JsonWriter {
public:
    const std::string& text() const { return out_; }

    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }

    // The key of the next value inside an object.
    JsonWriter& key(std::string_view name)
    {
        separate();
        appendString(name);
        out_ += ':';
        afterKey_ = true;
        return *this;
    }

    JsonWriter& value(std::int64_t v)
    {
        separate();
        char buffer[24];
        out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
        return *this;
    }
    JsonWriter& value(bool v)
    {
        separate();
        out_ += v ? "true" : "false";
        return *this;
    }
    JsonWriter& value(std::string_view latin1)
    {
        separate();
        appendString(latin1);
        return *this;
    }
    JsonWriter& value(const char* latin1) { return value(std::string_view(latin1)); }
    // Keeps integer types from picking the bool overload.
    template <typename Int>
        requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool>)
    JsonWriter& value(Int v)
    {
        return value(static_cast<std::int64_t>(v));
    }

    template <typename Range>
    JsonWriter& array(const Range& values)
    {
        beginArray();
        for (const auto& v : values)
            value(v);
        return endArray();
    }

private:
    JsonWriter& open(char bracket)
    {
        separate();
        out_ += bracket;
        first_.push_back(true);
        return *this;
    }
    JsonWriter& close(char bracket)
    {
        out_ += bracket;
        first_.pop_back();
        return *this;
    }
    // A comma before every element but the first; none between a key and its value.
    void separate()
    {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_.empty()) {
            if (!first_.back())
                out_ += ',';
            first_.back() = false;
        }
    }
    void appendString(std::string_view latin1)
    {
        out_ += '"';
        for (unsigned char c : latin1) {
            switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out_ += "\\u00";
                    out_ += hex[c >> 4];
                    out_ += hex[c & 15];
                } else if (c < 0x80) {
                    out_ += static_cast<char>(c);
                } else {
                    out_ += static_cast<char>(0xC0 | (c >> 6));
                    out_ += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
        }
        out_ += '"';
    }

    std::string out_;
    std::vector<bool> first_;
    bool afterKey_ = false;
};

} // namespace tsl
