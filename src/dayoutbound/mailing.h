#pragma once
// Mailing a written file through the installation's SMTP account.
#include "platform/mail/smtpmail.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace dx::dayoutbound {

mail::SmtpAccount AccountFromSettings();

// The file at path as the one attachment (named attachmentName, or the file's own name), to the
// comma-separated recipients, with subject and body. Empty on success, otherwise the failure's
// text; a list that does not parse is refused before anything connects.
QString MailFile(const QString& recipients, const QString& subject, const QString& body, const QString& path,
                 const QString& attachmentName = {});

// The delivery receipts' mail: the workbook is sent and, only when that succeeded, deleted.
QString MailAndRemove(const QString& recipients, const QString& subject, const QString& path);

// The desktop's mail handler (xdg-email): the message with the file attached is handed over for
// the user to send from the mail program. Empty when it was handed over, otherwise why not; a
// list that does not parse is refused before anything starts.
QString HandToMailClient(const QString& recipients, const QString& subject, const QString& body, const QString& path);
// Starts a program detached with an argument list (never through a shell); tests replace it.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetProgramStarter(ProgramStarter starter);

} // namespace dx::dayoutbound
