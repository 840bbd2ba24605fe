/*
 * Offers two ways out for a written file: sent directly over SMTP, or handed to the desktop's mail
 * program. Both parse the recipients first and report by text, where an empty string means
 * success, so callers must test for emptiness. The SMTP account is filled from the settings anew
 * for each mail.
 */
#include "dayoutbound/mailing.h"

#include "core/settings.h"
#include "dayoutbound/dayouttexts.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace dx::dayoutbound {

mail::SmtpAccount AccountFromSettings() {
    const Settings& s = AppSettings();
    mail::SmtpAccount a;
    a.host = s.smtpHost;
    a.port = s.smtpPort;
    a.user = s.smtpUser;
    a.password = s.smtpPassword;
    a.sender = s.smtpSender;
    a.caFile = s.smtpCaFile;
    return a;
}

QString MailFile(const QString& recipients, const QString& subject, const QString& body, const QString& path,
                 const QString& attachmentName) {
    mail::Message m;
    QString refused;
    if (!mail::ParseRecipients(recipients.trimmed(), &m.to, &refused)) return refused;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("파일을 읽을 수 없습니다: ") + path + QStringLiteral(" (") + f.errorString() + u')';
    // The whole file is held in memory, so the message no longer depends on the file once it is
    // read.
    m.attachment = f.readAll();
    m.subject = subject;
    m.body = body;
    m.attachmentName = attachmentName.isEmpty() ? QFileInfo(path).fileName() : attachmentName;
    return mail::Send(AccountFromSettings(), m);
}

QString MailAndRemove(const QString& recipients, const QString& subject, const QString& path) {
    // The subject doubles as the body.
    const QString failure = MailFile(recipients, subject, subject, path);
    if (failure.isEmpty()) QFile::remove(path);
    return failure;
}

namespace {
ProgramStarter& starter() {
    // Built on first use, so it can be set at any time; while it is empty, QProcess starts the
    // program.
    static ProgramStarter s;
    return s;
}
} // namespace

void SetProgramStarter(ProgramStarter s) {
    starter() = std::move(s);
}

QString HandToMailClient(const QString& recipients, const QString& subject, const QString& body, const QString& path) {
    QStringList to;
    QString refused;
    if (!mail::ParseRecipients(recipients.trimmed(), &to, &refused)) return refused;
    // The path is made absolute so that it holds whatever folder the started program works in.
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"), body,
                     QStringLiteral("--attach"), QFileInfo(path).absoluteFilePath()};
    args << to;
    // True means only that the program started. It runs on after this returns and may read the
    // file later, so the caller must not delete the file straight away.
    const bool started = starter() ? starter()(QStringLiteral("xdg-email"), args)
                                   : QProcess::startDetached(QStringLiteral("xdg-email"), args);
    return started ? QString() : texts::mailClientFailed;
}

} // namespace dx::dayoutbound
