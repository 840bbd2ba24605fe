#pragma once
// Road-name address search: one request to the public address service, its answer listed in a
// dialog, the chosen post code and road-name address handed back in ShareKey.
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QFrame;
class QLineEdit;
class QPushButton;

namespace dx {

namespace grid {
class Grid;
class GridView;
} // namespace grid
namespace mw {
class Dataset;
class DatasetModel;
} // namespace mw

// The keyword without the characters and SQL words the service refuses; see the .cpp for the list.
QString CleanKeyword(const QString& keyword);

// The service's base address from the host setting: a bare host (optionally with a port) is
// reached over HTTPS; "http://" is taken only when the setting says so. Throws std::runtime_error
// for an empty or unusable setting.
QUrl AddressServiceBase(const QString& hostSetting);

// The GET request for one search: first page, 100 addresses, the keyword cleaned, keyword and key
// percent-encoded from UTF-8, the Referer the address without its query, a transfer time-out.
QNetworkRequest BuildAddressRequest(const QString& hostSetting, const QString& keyword, const QString& key);

inline constexpr int AddressTimeoutMs = 10000;

// One address of the answer; a missing element stays empty.
struct JusoRow {
    QString zipNo;
    QString roadAddr;
    QString jibunAddr;
    QString detBdNmList;
};

struct JusoAnswer {
    int totalCount = 0; // 0 also when the answer has none
    std::optional<int> currentPage;
    std::optional<int> countPerPage;
    QList<JusoRow> rows; // every juso element, in document order
};

// Reads the service's XML answer. Throws std::runtime_error when it is not XML or a count is not a
// whole number.
JusoAnswer ReadJusoAnswer(const QByteArray& xml);

// Sends a GET and returns the body. The fetch is injectable so that tests answer it themselves.
// A fetcher throws std::runtime_error with a message users may read when the request fails.
using AddressFetcher = std::function<QByteArray(const QNetworkRequest& request)>;

// The default fetcher: blocks until the answer is in (user input is held meanwhile), honours the
// request's transfer time-out, fails on transport and HTTP errors. Its messages never carry the
// request's query, where the service key travels.
QByteArray HttpGet(const QNetworkRequest& request);

// Sets the fetcher every search uses (empty: HttpGet) and returns the one it replaces.
AddressFetcher SetAddressFetcher(AddressFetcher fetcher);

class TFJUSO : public QDialog {
    Q_OBJECT
public:
    explicit TFJUSO(QWidget* owner = nullptr);
    ~TFJUSO() override;

    // Searches for keyword (host and key from the settings), fills the grid and shows the dialog.
    // mrOk: ShareKey is the chosen zipNo^roadAddr. mrCancel after Esc, or without showing the
    // dialog when the search failed (its message has been shown).
    int prg_run(const QString& keyword);

    // The search alone; throws std::runtime_error when the request or the answer fails.
    void SearchAddress(const QString& keyword);

    QFrame* tool_bar = nullptr; // hidden: the dialog is driven by Enter, Esc and double-click
    QPushButton* btn_post = nullptr;
    QPushButton* btn_canc = nullptr;
    grid::Grid* gr_main01 = nullptr;
    grid::GridView* gr_main01TableView1 = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Choose();

    mw::Dataset* m_rows;
    mw::DatasetModel* m_model;
};

// The address search as every screen with a postal address runs it: asks for the search word,
// searches, and on a choice puts the post code and the road-name address into their fields and
// moves the focus to the address-detail field. A blank or cancelled answer searches nothing.
// Returns true when the fields were filled.
bool RunAddressSearch(QWidget* owner, QLineEdit* zipEdit, QLineEdit* addressEdit, QWidget* detailEdit);

} // namespace dx
