// The user's decimal separator from the C library's locale data. The locale
// is opened on the side (newlocale) rather than made the process's own with
// setlocale: a process-wide LC_NUMERIC would change what printf and strtod
// write and read everywhere else, such as the digits of the title's seconds.
#include <langinfo.h>
#include <locale.h>

#include "platform/desktop.h"

namespace {

char ReadDecimalSeparator() {
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  const char separator =
      (radix != nullptr && radix[0] != '\0') ? radix[0] : '.';
  freelocale(user);
  return separator;
}

}  // namespace

namespace desktop {

// Read afresh each time: it is cheap and follows the environment.
char LocaleDecimalSeparator() { return ReadDecimalSeparator(); }

}  // namespace desktop
