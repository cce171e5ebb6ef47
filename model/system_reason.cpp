/*
 * Turns an errno value into text for the user: related codes share one translated message, and
 * strerror words whatever has no case here.
 */
#include "model/system_reason.h"

#include <cerrno>
#include <cstring>

#include "model/host.h"

std::string SystemReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return TranslateText("$NOSPACELEFT");
    case EIO: return TranslateText("$SYSIOERROR");
    case EACCES:
    case EPERM: return TranslateText("$SYSPERMISSION");
    case EROFS: return TranslateText("$SYSREADONLYFS");
    case ELOOP: return TranslateText("$FILELINKLOOP");
    default: return std::strerror(error);
  }
}
