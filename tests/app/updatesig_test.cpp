/*
 * Makes throwaway keys, signs data with them through OpenSSL and checks that
 * VerifyDetachedSignature accepts the right file, signature and key together and refuses every
 * altered or missing piece. The second test works on real files: KeepOnlyIfSigned finds the
 * signature by SignaturePathFor and the public key by the path in the application settings. That
 * setting is shared by the whole process, so it has to be in place before a file is checked.
 */
#include "app/updatesig.h"
#include "core/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace dx;

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Key makeKey(const char* type) {
    // The RSA form reads one more variadic argument, the key size, and reads it as size_t. A plain
    // int would have the wrong width there.
    if (QByteArray(type) == "RSA")
        return {EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048}), &EVP_PKEY_free};
    return {EVP_PKEY_Q_keygen(nullptr, nullptr, type), &EVP_PKEY_free};
}

QByteArray publicPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    // The pointer leads into memory the BIO owns, so the bytes are copied into the array before
    // BIO_free.
    const long n = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, n);
    BIO_free(bio);
    return pem;
}

QByteArray sign(EVP_PKEY* key, const QByteArray& data) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 does its own hashing and OpenSSL refuses a separate digest for it, hence the null.
    // RSA signs a SHA-256 digest.
    const EVP_MD* md = EVP_PKEY_get_base_id(key) == EVP_PKEY_ED25519 ? nullptr : EVP_sha256();
    size_t len = 0;
    EVP_DigestSignInit(ctx, nullptr, md, nullptr, key);
    const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
    // With no buffer this call only reports the largest possible length. The second call writes
    // the signature and sets the real length, to which the array is cut.
    EVP_DigestSign(ctx, nullptr, &len, in, data.size());
    QByteArray sig(static_cast<qsizetype>(len), '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len, in, data.size());
    EVP_MD_CTX_free(ctx);
    sig.resize(static_cast<qsizetype>(len));
    return sig;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(UpdateSignature, Verify) {
    const QByteArray exe = QByteArray("\x7f"
                                      "ELF new version ") +
                           QByteArray(100000, 'x');
    for (const char* type : {"ED25519", "RSA"}) {
        const Key key = makeKey(type), other = makeKey(type);
        ASSERT_TRUE(key && other) << type;
        const QByteArray pem = publicPem(key.get()), sig = sign(key.get(), exe);
        QByteArray tampered = exe;
        // The header takes 17 bytes, so index 50 lies among the x's and writing a y really changes
        // the file.
        tampered[50] = 'y';
        QByteArray badSig = sig;
        // Flipping one bit always gives a different byte and keeps the length.
        badSig[0] = static_cast<char>(badSig[0] ^ 1);
        const struct {
            const char* name;
            QByteArray data, sig, pem;
            bool ok;
        } cases[] = {
            {"signed by the signer", exe, sig, pem, true},
            {"file changed after signing", tampered, sig, pem, false},
            {"signature changed", exe, badSig, pem, false},
            {"another signer", exe, sig, publicPem(other.get()), false},
            {"no signature", exe, {}, pem, false},
            {"no key", exe, sig, {}, false},
            {"not a key", exe, sig, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n", false},
        };
        for (const auto& c : cases)
            EXPECT_EQ(VerifyDetachedSignature(c.data, c.sig, c.pem), c.ok) << type << ": " << c.name;
    }
}

TEST(UpdateSignature, UnsignedFilesAreDeleted) {
    QTemporaryDir dir;
    const Key key = makeKey("ED25519");
    const QString pemFile = dir.filePath("signer.pem"), exe = dir.filePath("Dorvex.exe");
    writeFile(pemFile, publicPem(key.get()));
    Settings s;
    s.updateSignerKey = pemFile;
    SetAppSettings(s);

    writeFile(exe, "good");
    writeFile(SignaturePathFor(exe), sign(key.get(), "good"));
    EXPECT_TRUE(KeepOnlyIfSigned(exe));
    EXPECT_TRUE(QFile::exists(exe));

    // The signature of "good" still lies beside the file, so this is a wrong signature and not a
    // missing one. Both files must go.
    writeFile(exe, "evil");
    EXPECT_FALSE(KeepOnlyIfSigned(exe));
    EXPECT_FALSE(QFile::exists(exe));
    EXPECT_FALSE(QFile::exists(SignaturePathFor(exe)));

    // Without a configured signer nothing verifies.
    writeFile(exe, "good");
    writeFile(SignaturePathFor(exe), sign(key.get(), "good"));
    SetAppSettings(Settings{});
    EXPECT_FALSE(VerifyUpdateFile(exe));
}
