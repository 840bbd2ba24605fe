#include "bases/pattern/patternservices.h"

#include "core/guard.h"

#include "bases/pattern/patterntexts.h"
#include "bases/pattern/wiring.h"
#include "core/session.h"
#include "platform/middleware/dxerror.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <stdexcept>

namespace dx::pattern {

namespace {

[[noreturn]] void noDataModule() {
    throw std::runtime_error("no data module");
}

Services defaults() {
    Services s;
    s.inform = [](const QString& text) { QMessageBox::information(QApplication::activeWindow(), {}, text); };
    s.showFailure = [](const QString& text) {
        QMessageBox::critical(QApplication::activeWindow(), {}, text);
    };
    s.ask = [](const QString& text) {
        return QMessageBox::question(QApplication::activeWindow(), {}, text) == QMessageBox::Yes;
    };
    s.showWorking = [] {};
    s.hideWorking = [] {};
    s.showFindDialog = [](const FindRequest&) { return QString(); };
    s.gridToExcel = [](QTableView*) {};
    s.setEmptyGridLook = [](QTableView*, bool) {};
    s.setDefaultStyle = [](QWidget*) {};
    s.getSqlValue = [](const mw::SqlRequest&) -> QString { noDataModule(); };
    s.execSql = [](const mw::SqlRequest&) { noDataModule(); };
    s.deleteRecordSql = [](const QString&, const QString&, const QStringList&) {
        SaveErrYn = QStringLiteral("Y");
    };
    s.insertRecordSql = [](PatternDataset&, const QString&, const QString&) {
        SaveErrYn = QStringLiteral("Y");
    };
    s.updateRecordSql = [](PatternDataset&, const QString&, const QString&) {
        SaveErrYn = QStringLiteral("Y");
    };
    s.sendMsgToServer = [](const QString&, const QString&, QString*) { return false; };
    s.downloadServerFile = [](const QString&, const QString&) { return false; };
    s.openDocument = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    s.newDataset = []() -> std::unique_ptr<PatternDataset> { noDataModule(); };
    s.startTransaction = [] { noDataModule(); };
    s.commit = [] { noDataModule(); };
    // Does nothing instead of throwing, so a caller cleaning up after a failure keeps the first
    // exception.
    s.rollBack = [] {};
    return s;
}

} // namespace

Services StandInServices() {
    return defaults();
}

Services& PatternServices() {
    static Services services = [] {
        // The one boundary shows what it caught through the services in force.
        SetFailurePresenter([](const QString& text) {
            // Fetched when a failure is shown, not while the presenter is registered: a call at
            // that point would re-enter the static still being built.
            const Services& s = PatternServices();
            if (s.showFailure)
                s.showFailure(text);
            else if (s.inform)
                s.inform(text);
        });
        return WiredServices();
    }();
    return services;
}

Services SetPatternServices(Services services) {
    Services previous = PatternServices();
    PatternServices() = std::move(services);
    return previous;
}

QString FailureText(const std::exception& e) {
    // Called from catch blocks: the exception being handled is e.
    if (std::current_exception()) return dx::FailureText(std::current_exception());
    // Outside a catch block e has to be copied into an exception pointer. Copying it as DxError
    // keeps the database details that a copy as std::exception would slice off.
    if (const auto* db = dynamic_cast<const mw::DxError*>(&e))
        return dx::FailureText(std::make_exception_ptr(*db));
    return QString::fromUtf8(e.what());
}

void Inform(const QString& text) {
    PatternServices().inform(text);
}
bool Ask(const QString& text) {
    return PatternServices().ask(text);
}

WorkingPopup ServicesWorking() {
    // Both callbacks fetch the services when they run. The caller must keep the result in a
    // variable, as a discarded one ends the pop-up at once.
    return WorkingPopup([] { PatternServices().showWorking(); }, [] { PatternServices().hideWorking(); });
}

} // namespace dx::pattern
