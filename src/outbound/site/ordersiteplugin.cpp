// The ordering-site screen as a plugin of the program (screens/dorvex_ordersite.so): the registry
// finds TPBP0050F in the plugin's metadata without loading it, and loads it, with Qt WebEngine,
// when the screen is first opened. Its screen registers itself as the plugin loads.
#include <QObject>
#include <QtPlugin>

namespace dx {

class OrderSitePlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.dorvex.ScreenPlugin" FILE "ordersite.json")
};

} // namespace dx

#include "ordersiteplugin.moc"
