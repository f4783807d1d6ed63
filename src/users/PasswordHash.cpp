/*
 * Turns passwords into Argon2 text with libsodium and checks typed passwords against it. Since
 * that text carries its own salt and cost, verify() needs nothing but the stored value, and
 * changing the cost affects new hashes only. The functions that call libsodium run ensureSodium()
 * first.
 */
#include "users/PasswordHash.h"

#include <QByteArray>
#include <sodium.h>
#include <stdexcept>

namespace {

void ensureSodium() {
    // The static makes the start happen once, on first use. sodium_init() returns 1 when the
    // library is already running, so only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("the password library cannot start");
}

// Wipes the UTF-8 copy of a password when it goes out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    // Copies of a QByteArray share one buffer, and data() in the destructor would then detach and
    // wipe a fresh duplicate instead of the original.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

// Passwords of the earlier version fit in 30 characters; every stored form is
// longer, so a clear password that happens to begin like a hash stays clear.
constexpr qsizetype kClearWidth = 30;

PasswordHash::Cost gCost = PasswordHash::Cost::Interactive;

} // namespace

namespace PasswordHash {

QString hash(const QString& password) {
    ensureSodium();
    const SecretBytes secret(password);
    // The size includes the closing zero byte, so the buffer can be read as a C string.
    char out[crypto_pwhash_STRBYTES];
    const bool minimum = gCost == Cost::Minimum;
    if (crypto_pwhash_str(out, secret.data(), secret.size(),
                          minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimum ? crypto_pwhash_MEMLIMIT_MIN
                                  : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& password) {
    if (!isStoredForm(stored))
        return false;
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    const SecretBytes secret(password);
    return crypto_pwhash_str_verify(s.constData(), secret.data(), secret.size()) == 0;
}

// Both the length and the prefix must fit: "$argon2id$abc" has 13 characters and so counts as a
// clear password.
bool isStoredForm(const QString& value) {
    return value.size() > kClearWidth && (value.startsWith(QLatin1String("$argon2id$")) ||
                                          value.startsWith(QLatin1String("$argon2i$")));
}

void setCost(Cost cost) {
    gCost = cost;
}

QString placeholder() {
    ensureSodium();
    // Twelve bytes make exactly 16 Base64 characters without padding.
    unsigned char bytes[12];
    randombytes_buf(bytes, sizeof bytes);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toBase64());
}

} // namespace PasswordHash
