#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/Error.h"

// Single DES, electronic-codebook mode, PKCS#7 padding, with Base64 around the cipher text;
// the format the account requests send credentials in.
class DESOBJ {
public:
    enum Operation : unsigned { Encrypt = 0, Decrypt = 1 };

    static std::unique_ptr<DESOBJ> DefalutDES();

    // Operation 0: Base64 of the enciphered UTF-8 bytes. Operation 1: the Base64 text
    // deciphered and read as UTF-8. Any failure (a key shorter than 8 bytes, a cipher error,
    // an unknown operation, bad Base64, bytes that are not UTF-8) answers none and fills error;
    // a failure never comes back as text.
    std::optional<QString> TripleDES(const QString &text, unsigned operation, const QString &key,
                                     Error *error = nullptr) const;

    // The application key agreed with the server: the setting "desKey"; empty when unset.
    static QString applicationKey();
    // Whether the setting holds a usable key (8 bytes at least).
    static bool hasApplicationKey();
    static constexpr const char *ErrorDomain = "DESOBJ";
};

// Percent encoding of a whole text (letters, digits, "-", "." and "_" stay).
namespace NSStringDESOBJ {
QString urlEncodedString(const QString &text);
// None when the escapes do not form valid UTF-8.
std::optional<QString> urlDecodedString(const QString &text);
}  // namespace NSStringDESOBJ
