/*
 * Checks a file against the detached signature beside it. KeepOnlyIfSigned asks VerifyUpdateFile,
 * which takes the key file's path from the settings; VerifyFileSignature then loads the three
 * files and VerifyDetachedSignature lets OpenSSL decide. A missing or unreadable key, signature or
 * file gives false, the same answer as a wrong signature.
 */
#include "app/updatesig.h"

#include "core/settings.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace dx {
namespace {

// An unreadable file comes back empty, which VerifyDetachedSignature refuses for a key or a
// signature.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString SignaturePathFor(const QString& file) {
    return file + QStringLiteral(".sig");
}

bool VerifyDetachedSignature(const QByteArray& data, const QByteArray& signature,
                             const QByteArray& publicKeyPem) {
    if (signature.isEmpty() || publicKeyPem.isEmpty()) return false;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.constData(), publicKeyPem.size()), &BIO_free);
    if (!bio) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx) return false;
    const int type = EVP_PKEY_get_base_id(key.get());
    // OpenSSL accepts no separate digest with Ed25519 and Ed448, so md has to be null for them.
    const EVP_MD* md = (type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448) ? nullptr : EVP_sha256();
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, key.get()) != 1) return false;
    // The call gives 0 for a mismatch and may give a negative number for other errors, so only
    // exactly 1 counts.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<size_t>(data.size())) == 1;
}

bool VerifyFileSignature(const QString& file, const QString& sigFile, const QString& publicKeyFile) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    // Mapped rather than read: an executable can be large.
    const uchar* mapped = size > 0 ? f.map(0, size) : nullptr;
    // fromRawData copies nothing: data points into the mapping, so f must stay open until the
    // verification has returned. An empty file is not mapped but read.
    const QByteArray data =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size) : f.readAll();
    return VerifyDetachedSignature(data, readFile(sigFile), readFile(publicKeyFile));
}

bool VerifyUpdateFile(const QString& file) {
    const QString key = AppSettings().updateSignerKey;
    return !key.isEmpty() && VerifyFileSignature(file, SignaturePathFor(file), key);
}

bool KeepOnlyIfSigned(const QString& file) {
    if (VerifyUpdateFile(file)) return true;
    QFile::remove(file);
    QFile::remove(SignaturePathFor(file));
    return false;
}

} // namespace dx
