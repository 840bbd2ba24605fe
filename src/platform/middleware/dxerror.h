#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

namespace dx::mw {

// The one exception of the middleware layer. The message is the database's primary message as it
// came (users see it as is); sqlstate is the five-character SQLSTATE, empty when the failure
// happened in the layer itself before anything reached the server.
class DxError : public std::exception {
public:
    explicit DxError(QString message, QString sqlstate = {});

    const QString& message() const { return m_message; }
    const QString& sqlstate() const { return m_sqlstate; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_sqlstate;
    QByteArray m_what;
};

} // namespace dx::mw
