// The user's decimal separator from the locale settings of Windows.
#include "platform/desktop.h"
#include "platform/win32/windows_api.h"

namespace desktop {

char LocaleDecimalSeparator() {
  char separator[8] = "";
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                     sizeof separator) == 0 ||
      separator[0] == '\0')
    return '.';
  return separator[0];
}

}  // namespace desktop
