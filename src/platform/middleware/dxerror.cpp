/*
 * Builds the layer's exception; m_what reads the already moved-in m_message, so member order
 * matters.
 */
#include "platform/middleware/dxerror.h"

namespace dx::mw {

DxError::DxError(QString message, QString sqlstate)
    : m_message(std::move(message)), m_sqlstate(std::move(sqlstate)), m_what(m_message.toUtf8()) {}

} // namespace dx::mw
