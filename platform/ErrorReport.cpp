/*
 * Finishes a message for display, judging by its last byte alone.
 */
#include "platform/ErrorReport.h"

namespace geotest {

std::string ErrorReportText(std::string message) {
    // Without the cast, Cyrillic bytes would compare as negative where char is signed.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

}  // namespace geotest
