/*
 * Converts between bytes in a CodePage and UTF-16 through ICU converters, opening each one fresh
 * per call with openConverter. That function maps the code page to an ICU name and installs '?'
 * substitution in both directions. decodeBytes and encodeUnits size one buffer for the worst case
 * and convert in a single call. convertBytes goes straight from one code page to another through a
 * small UTF-16 pivot, growing its output as needed. Empty input and any failure both give an empty
 * string.
 */
#include "platform/icu_codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <iterator>
#include <memory>

namespace tieba::platform {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Any value outside the enum falls back to UTF-8.
const char* icuName(CodePage codePage) {
    switch (codePage) {
    case CodePage::Gbk:
        return "windows-936-2000";
    case CodePage::Big5:
        return "windows-950-2000";
    case CodePage::Gb18030:
        return "gb18030";
    case CodePage::Utf8:
        return "UTF-8";
    }
    return "UTF-8";
}

// Invalid or unassigned input becomes '?', as the encoder's substitution does.
void substituteQuestionMark(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                            UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) {
        return; // reset, close, clone: nothing to write
    }
    *status = U_ZERO_ERROR;
    // The error was cleared just above so that conversion carries on past the bad sequence, with
    // one '?' written in its place.
    const UChar replacement = u'?';
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

// A converter set up for our replacement rule, or null when ICU cannot open it.
Converter openConverter(CodePage codePage) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(icuName(codePage), &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    ucnv_setToUCallBack(converter.get(), substituteQuestionMark, nullptr, nullptr, nullptr,
                        &status);
    // Each ICU call does nothing once status holds a failure, so the single check below covers all
    // three setup calls.
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr,
                          nullptr, &status);
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

int32_t asLength(std::size_t size) {
    return static_cast<int32_t>(size);
}

} // namespace

std::u16string decodeBytes(std::string_view bytes, CodePage codePage) {
    Converter converter = openConverter(codePage);
    if (!converter || bytes.empty()) {
        return {};
    }
    // Every byte decodes to at most two units.
    std::u16string units(bytes.size() * 2, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = ucnv_toUChars(converter.get(), units.data(), asLength(units.size()),
                                          bytes.data(), asLength(bytes.size()), &status);
    // Filling the buffer exactly leaves no room for a terminating zero, which ICU reports as this
    // warning; the output itself is complete.
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
        return {};
    }
    // For example, "\xD6\xD0" in Gbk reserves 4 units and writes 1.
    units.resize(static_cast<std::size_t>(written));
    return units;
}

std::string encodeUnits(std::u16string_view units, CodePage codePage) {
    Converter converter = openConverter(codePage);
    if (!converter || units.empty()) {
        return {};
    }
    const auto maxCharSize = static_cast<std::size_t>(ucnv_getMaxCharSize(converter.get()));
    // Each unit can need up to maxCharSize bytes, plus one character's worth to spare: 2 units
    // into Gb18030, whose widest character is 4 bytes, reserve 12.
    std::string bytes((units.size() + 1) * maxCharSize, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = ucnv_fromUChars(converter.get(), bytes.data(), asLength(bytes.size()),
                                            units.data(), asLength(units.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
        return {};
    }
    bytes.resize(static_cast<std::size_t>(written));
    return bytes;
}

std::string convertBytes(std::string_view bytes, CodePage from, CodePage to) {
    const Converter source = openConverter(from);
    const Converter target = openConverter(to);
    if (!source || !target || bytes.empty()) {
        return {};
    }
    // GBK and Big5 grow by half into UTF-8 but for a few single bytes; the loop grows the rest.
    std::string converted(bytes.size() + bytes.size() / 2 + 16, '\0');
    std::size_t written = 0;
    // The pivot carries UTF-16 between the two converters. Its pointers persist across loop turns,
    // so units that are decoded but not yet encoded survive a resize.
    UChar pivot[1024];
    UChar* pivotSource = pivot;
    UChar* pivotTarget = pivot;
    const char* next = bytes.data();
    // Only the first turn resets both converters. Later turns resume where the overflow stopped,
    // with next and the pivot pointers left where ICU put them. Flush is always true, because all
    // the input is given at once.
    for (bool first = true;; first = false) {
        char* out = converted.data() + written;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_convertEx(target.get(), source.get(), &out, converted.data() + converted.size(), &next,
                       bytes.data() + bytes.size(), pivot, &pivotSource, &pivotTarget,
                       pivot + std::size(pivot), first, true, &status);
        // The offset is kept rather than out itself, since the resize below may move the buffer.
        written = static_cast<std::size_t>(out - converted.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            // For example, 100 input bytes start with 166 bytes of room, then 332, then 664.
            converted.resize(converted.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) {
            return {};
        }
        break;
    }
    converted.resize(written);
    return converted;
}

} // namespace tieba::platform
