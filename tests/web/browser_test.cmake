# The web build's site (build-web/site/, from scripts/build-web.sh) played in headless
# Chromium by tests/web/*.test.mjs, one test per file (BrowserPage.FILE), so that
# ctest runs them side by side and a new file is a new test at the next build.
# Skipped, saying why, when the browser, Node.js's packages or the web build are
# missing.
file(GLOB zwerk_browser_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.test.mjs)
foreach(file IN LISTS zwerk_browser_tests)
  get_filename_component(name ${file} NAME)
  string(REGEX REPLACE "\\.test\\.mjs$" "" name ${name})
  add_test(NAME BrowserPage.${name}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/run_browser_tests.sh
            ${CMAKE_SOURCE_DIR}/build-web/site ${CMAKE_BINARY_DIR} ${file})
  set_tests_properties(BrowserPage.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
    ENVIRONMENT "ZWERK_DATA_DIR=${CMAKE_BINARY_DIR}/data")
endforeach()

# Before a Node.js too old for the tests or their driver, one line names the
# version they need.
add_test(NAME BrowserPageNamesTheNodeItNeeds
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/node_version_test.sh)
set_tests_properties(BrowserPageNamesTheNodeItNeeds PROPERTIES SKIP_RETURN_CODE 77)

# The site's quick-start server (scripts/serve-web.py): the compressed copy a
# request accepts, nothing from outside the site, still serving after noise.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME WebQuickStartServer
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/serve_web_test.py)
endif()
