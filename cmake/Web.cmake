# The browser build (emcmake cmake -DTOWNGUARD_WEB_PREFIX=...), set up by
# scripts/build-web: the libraries it built from Debian's source packages,
# the assets preloaded at a relative path, and the page around the program.

set(TOWNGUARD_WEB_PREFIX "" CACHE PATH "Where scripts/build-web installed the browser build's libraries")
set(TOWNGUARD_WEB_ASSETS "" CACHE PATH "The staged assets folder (sprites, sounds, subset fonts) to preload")
if(NOT TOWNGUARD_WEB_PREFIX OR NOT EXISTS "${TOWNGUARD_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "the browser build is made by scripts/build-web (TOWNGUARD_WEB_PREFIX is not set up)")
endif()
if(NOT TOWNGUARD_WEB_ASSETS)
  message(FATAL_ERROR "TOWNGUARD_WEB_ASSETS is not set (scripts/build-web stages the assets)")
endif()
set(TOWNGUARD_TESTS OFF CACHE BOOL "" FORCE)

# The libraries by hand rather than through their installed CMake files:
# static-only installs export other target names, and SDL2_image's asks for
# libpng even though its stb backend needs none.
function(townguard_web_lib target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${TOWNGUARD_WEB_PREFIX}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${TOWNGUARD_WEB_PREFIX}/include;${TOWNGUARD_WEB_PREFIX}/include/SDL2")
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()

townguard_web_lib(SDL2::SDL2 libSDL2.a)
townguard_web_lib(townguard_web_freetype libfreetype.a)
townguard_web_lib(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 townguard_web_freetype)
townguard_web_lib(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
townguard_web_lib(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
townguard_web_lib(box2d::box2d libbox2d.a)
townguard_web_lib(fmt::fmt libfmt.a)
townguard_web_lib(spdlog::spdlog libspdlog.a fmt::fmt)
set_target_properties(spdlog::spdlog PROPERTIES INTERFACE_COMPILE_DEFINITIONS "SPDLOG_COMPILED_LIB;SPDLOG_FMT_EXTERNAL")
townguard_web_lib(PkgConfig::SQLITE3 libsqlite3.a)
# One thread: the page needs no cross-origin isolation, which ad scripts may not
# tolerate.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Its clang 14 still takes coroutines through std::experimental (Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Assets are read from "assets/..." below the program's working folder.
set(TOWNGUARD_ASSETS "assets")

# Options for the page: the program, its preloaded data and the HTML around it.
function(townguard_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  set(web ${CMAKE_SOURCE_DIR}/app/web)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -sMINIFY_HTML=0
    # See library.js.
    --js-library ${web}/library.js
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[townguard_library_deps]"
    "-sEXPORTED_FUNCTIONS=[_main,_TownguardPageHidden,_TownguardSaveDone,_TownguardQuery,_TownguardTranslate,_TownguardRestore,_TownguardStorageBack,_TownguardHandOver]"
    "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString]"
    --shell-file ${web}/shell.html
    --pre-js ${web}/pre.js
    # SHELL: keeps a second --pre-js (and --preload-file below), which CMake
    # would otherwise drop as a repeated option.
    "SHELL:--pre-js ${web}/language.js"
    "SHELL:--pre-js ${web}/storage.js"
    --preload-file ${TOWNGUARD_WEB_ASSETS}@assets
    "SHELL:--preload-file ${TOWNGUARD_LOCALE_BUILD_DIR}@assets/locale")
  add_dependencies(${target} townguard_catalogues)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js ${web}/library.js
    ${web}/language.js ${web}/storage.js ${TOWNGUARD_MO_FILES})
  # EM_ASM's $0 arguments.
  target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension)
endfunction()
