/*
 * Independent inline samples that share no state and never call one another, so each can change
 * without touching the rest.
 */
#pragma once
// One breach of each rule that tests/scripts/check_conventions.sh checks; never compiled.

inline void plantedFailureText(const std::exception& e) {
    ShowMsgBox(QString::fromUtf8(e.what()), MsgError);
}

inline double plantedTypedNumber(const QString& typed) {
    return QString(typed).remove(u',').toDouble();
}

inline QDate plantedServerDay() {
    return DMF ? DMF->GetServerDate().date() : QDate::currentDate();
}

inline void plantedTextConstant() {
    ShowMsgBox(QStringLiteral(" 처리할 데이타가 없습니다 "), MsgInformation);
}

inline bool plantedQuestion() {
    return MessageDlgDefault(texts::askSave, mtConfirmation, mbYes | mbNo, 0, 0) == mrYes;
}

inline void plantedWorkingPopup() {
    ShowWorking(QStringLiteral("N"));
}

inline void plantedSqlSplice(mw::Query& q, QLineEdit* edt_name) {
    q.setSql(QStringLiteral("SELECT * FROM dx_pub_mst WHERE pub_name = '") + edt_name->text() + u'\'');
}
