#pragma once

#include <QString>
#include <optional>

// Text encodings for the partners' web APIs.
namespace NSStringUtils {

// UTF-8 bytes; letters, digits, "-" and "_" stay, every other byte becomes "%XX" (upper case).
QString encodeAsURIComponent(const QString &text);
// Standard Base64 of the UTF-8 bytes, padded, no line breaks.
QString base64encode(const QString &text);
// "<", ">", "&" and the double quote as entities.
QString escapeHTML(const QString &text);
// The four entities back, in one pass: "&amp;lt;" gives "&lt;".
QString unescapeHTML(const QString &text);
// The value under a key of the program's information ("CFBundleName", "CFBundleDisplayName",
// "CFBundleShortVersionString", "CFBundleIdentifier"), or nothing.
std::optional<QString> localizedString(const QString &key);
// Every byte of the UTF-8 form an ASCII digit (true for the empty text).
bool oauth_isNumeric(const QString &text);

}  // namespace NSStringUtils
