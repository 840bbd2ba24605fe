#pragma once
// The "우편번호" buttons of the master dialogs: a keyword is asked, the road-name address search
// runs with it, and the chosen post code and address come back.
#include <QString>

class QWidget;

namespace dx {

// False when the keyword is blank or cancelled, or no address was chosen; zip and address are
// then left alone.
bool AskAddress(QWidget* owner, QString* zip, QString* address);

} // namespace dx
