#pragma once
// Downloaded executables and libraries are run only when they carry a detached signature
// ("<file>.sig" beside them) made with the update signer's private key; the matching public key
// (PEM) is a setting.
#include <QByteArray>
#include <QString>

namespace dx {

QString SignaturePathFor(const QString& file);

// Ed25519/Ed448 keys sign the data itself, other keys (RSA, EC) its SHA-256 digest.
bool VerifyDetachedSignature(const QByteArray& data, const QByteArray& signature,
                             const QByteArray& publicKeyPem);
bool VerifyFileSignature(const QString& file, const QString& sigFile, const QString& publicKeyFile);

// Against the signer key of the settings; false when no key is configured.
bool VerifyUpdateFile(const QString& file);

// Deletes the file and its signature when the file does not verify. True when it verified.
bool KeepOnlyIfSigned(const QString& file);

} // namespace dx
