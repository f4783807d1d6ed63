# One interface target that every Ledgerine target links: the language standard,
# strict warnings and Qt's strict defines.
add_library(ledgerine_common INTERFACE)
target_compile_features(ledgerine_common INTERFACE cxx_std_20)
target_compile_options(ledgerine_common INTERFACE -Wall -Wextra -Wpedantic)
if(LEDGERINE_WERROR)
  target_compile_options(ledgerine_common INTERFACE -Werror)
endif()
target_compile_definitions(ledgerine_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER)

# Sanitizer builds: every Ledgerine target compiled and linked with them, and
# any report of undefined behaviour stops the program so that a test fails.
if(LEDGERINE_SANITIZE)
  set(sanitize -fsanitize=${LEDGERINE_SANITIZE} -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
  target_compile_options(ledgerine_common INTERFACE ${sanitize})
  target_link_options(ledgerine_common INTERFACE ${sanitize})
endif()
