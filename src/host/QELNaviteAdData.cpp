#include "host/QELNaviteAdData.h"

#include "platform/core/JsonText.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

using nlohmann::json;
using platform::Log;

namespace {

// One list of (key, field) per record serves reading and writing.
template <class V>
void fields(QELADConfig& r, V& v) {
    v("closeBgBtn", r.closeBgBtn);
    v("isTest", r.isTest);
    v("isTextBtn", r.isTextBtn);
    v("closeBtnWidth", r.closeBtnWidth);
    v("closeBtnHeight", r.closeBtnHeight);
    v("closePosX", r.closePosX);
    v("closePosY", r.closePosY);
}

template <class V>
void fields(QELIconAd& r, V& v) {
    v("type", r.type);
    v("horizontal", r.horizontal);
    v("vertical", r.vertical);
    v("horizontal_num", r.horizontal_num);
    v("vertical_num", r.vertical_num);
}

template <class V>
void fields(QELNaviteAdItem& r, V& v) {
    v("adId", r.adId);
    v("title", r.title);
    v("desc", r.desc);
    v("source", r.source);
    v("icon", r.icon);
    v("imgUrlList", r.imgUrlList);
    v("videoUrlList", r.videoUrlList);
    v("videoRatio", r.videoRatio);
    v("logoUrl", r.logoUrl);
    v("clickBtnTxt", r.clickBtnTxt);
    v("creativeType", r.creativeType);
    v("interactionType", r.interactionType);
}

template <class V>
void fields(QELNaviteAdData& r, V& v) {
    v("adList", r.adList);
    v("code", r.code);
    v("config", r.config);
    v("icon", r.icon);
}

// Fills one record from one JSON object. It keeps a reference to the object and a view of the
// label, so both must outlive it.
class Reader {
public:
    Reader(const json& object, std::string_view what) : object_(object), what_(what) {}

    template <class T>
    void operator()(std::string_view key, T& field) {
        auto it = object_.find(key);
        // An absent key and an explicit null both leave the default silently; a value of the wrong
        // type is logged.
        if (it == object_.end() || it->is_null()) return;
        if (!read(*it, field))
            Log::warn("{}: '{}' has the wrong type; it keeps its default", what_, key);
    }

private:
    static bool read(const json& j, bool& out) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
    static bool read(const json& j, int& out) {
        // True for signed and unsigned integers alike, so the two are told apart below. An
        // unsigned value must not be fetched as int64: 18446744073709551615 would turn into -1
        // before the clamp could see it.
        if (j.is_number_integer()) {
            // Out-of-range numbers are clamped, never wrapped.
            if (j.is_number_unsigned()) {
                const auto u = j.get<std::uint64_t>();
                out = u > std::uint64_t(std::numeric_limits<int>::max())
                          ? std::numeric_limits<int>::max()
                          : int(u);
            } else {
                const auto s = j.get<std::int64_t>();
                out = int(std::clamp<std::int64_t>(s, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
            }
            return true;
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused too. Unlike integers, floats out of range are not clamped: 1e10 keeps the
            // default, while 10000000000 becomes 2147483647.
            if (!(d >= double(std::numeric_limits<int>::min()) &&
                  d <= double(std::numeric_limits<int>::max())))
                return false;
            // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
            out = int(d);
            return true;
        }
        return false;
    }
    static bool read(const json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
    bool read(const json& j, std::vector<std::string>& out) const {
        if (!j.is_array()) return false;
        // Cleared only after the type check, so a value that is no array leaves the field
        // untouched. Elements that are not strings are dropped without a log line: ["a", 5, "b"]
        // gives "a" and "b".
        out.clear();
        for (const json& e : j)
            if (e.is_string()) out.push_back(e.get<std::string>());
        return true;
    }
    template <class Record>
    bool read(const json& j, Record& out) const {
        if (!j.is_object()) return false;
        // The nested reader reuses the label, so a bad value inside "config" is logged under its
        // bare key, such as 'closePosX'. The record still counts as read.
        Reader inner(j, what_);
        fields(out, inner);
        return true;
    }
    template <class Record>
    bool read(const json& j, std::vector<Record>& out) const {
        if (!j.is_array()) return false;
        out.clear();
        for (const json& e : j) {
            Record r;
            // Only elements that are no objects are dropped; an object with odd fields stays in
            // the list with defaults in their place.
            if (read(e, r)) out.push_back(std::move(r));
        }
        return true;
    }

    const json& object_;
    std::string_view what_;
};

// Builds a JSON object from one record, adding a key for each listed field, default values
// included.
class Writer {
public:
    explicit Writer(json& out) : out_(out) {}

    template <class T>
    void operator()(std::string_view key, T& field) {
        out_[std::string(key)] = write(field);
    }

private:
    // Taken as the field list hands them (mutable), so the record forms never match these.
    static json write(bool& v) { return v; }
    static json write(int& v) { return v; }
    static json write(std::string& v) { return v; }
    static json write(std::vector<std::string>& v) { return v; }
    template <class Record>
    static json write(Record& r) {
        json j = json::object();
        Writer w(j);
        fields(r, w);
        return j;
    }
    template <class Record>
    static json write(std::vector<Record>& list) {
        json j = json::array();
        for (Record& r : list) j.push_back(write(r));
        return j;
    }

    json& out_;
};

// The start of the record's JSON text, written field by field until `maxBytes` are reached,
// so that a huge record costs no more than its first bytes.
class TextWriter {
public:
    explicit TextWriter(std::size_t maxBytes) : max_(maxBytes) {}

    template <class T>
    void operator()(std::string_view key, T& field) {
        if (full()) return;
        out_ += first_ ? "" : ",";
        first_ = false;
        string(key);
        out_ += ':';
        write(field);
    }
    // Cut between UTF-8 characters, with "..." when something was left out.
    std::string text() && {
        if (!full()) return std::move(out_);
        std::size_t cut = max_;
        while (cut > 0 && (static_cast<unsigned char>(out_[cut]) & 0xC0) == 0x80) --cut;
        out_.resize(cut);
        return std::move(out_) + "...";
    }

    bool full() const { return out_.size() > max_; }
    void string(std::string_view s) {
        // Only as much of a long text as can still show; the dump escapes it.
        const std::size_t room = max_ + 1 - std::min(out_.size(), max_);
        out_ += json(std::string(s.substr(0, room)))
                    .dump(-1, ' ', false, json::error_handler_t::replace);
    }
    void write(bool& v) { out_ += v ? "true" : "false"; }
    void write(int& v) { out_ += std::to_string(v); }
    void write(std::string& v) { string(v); }
    void write(std::vector<std::string>& list) {
        out_ += '[';
        for (std::size_t i = 0; i < list.size() && !full(); ++i) {
            if (i > 0) out_ += ',';
            string(list[i]);
        }
        out_ += ']';
    }
    template <class Record>
    void write(Record& r) {
        out_ += '{';
        const bool outer = std::exchange(first_, true);
        fields(r, *this);
        first_ = outer;
        out_ += '}';
    }
    template <class Record>
    void write(std::vector<Record>& list) {
        out_ += '[';
        for (std::size_t i = 0; i < list.size() && !full(); ++i) {
            if (i > 0) out_ += ',';
            write(list[i]);
        }
        out_ += ']';
    }

private:
    std::size_t max_;
    std::string out_;
    bool first_ = true;
};

} // namespace

std::optional<QELNaviteAdData> QELNaviteAdData::FromJson(std::string_view text,
                                                         std::string_view what) {
    const json j = platform::JsonText::parse(text);
    // An empty object passes and yields a record of defaults, whose code 0 differs from kPresent;
    // an array or broken text gives null.
    if (j.is_discarded() || !j.is_object()) {
        Log::error("{}: not a JSON object: '{}'", what, platform::LogText::shorten(text));
        return std::nullopt;
    }
    QELNaviteAdData data;
    Reader reader(j, what);
    fields(data, reader);
    return data;
}

json QELNaviteAdData::ToJson() const {
    json j = json::object();
    Writer w(j);
    QELNaviteAdData copy = *this; // the field list takes mutable records
    fields(copy, w);
    return j;
}

std::string QELNaviteAdData::ToLogText(std::size_t maxBytes) const {
    TextWriter w(maxBytes);
    // The field list takes mutable records; the writer only reads them.
    w.write(const_cast<QELNaviteAdData&>(*this));
    return std::move(w).text();
}
