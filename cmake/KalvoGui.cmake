# The window layer: wxWidgets (GTK3) with OpenGL, on top of every headless library.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS gl core base html)
include(${wxWidgets_USE_FILE})
find_package(OpenGL REQUIRED)

# The toolkit draws with cairo; the view asks it for one-bit glyphs.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
set(KALVO_GUI_LIBS ${wxWidgets_LIBRARIES} OpenGL::GL OpenGL::GLU PkgConfig::CAIRO)

# OpenGL drawing of board objects and artwork, linked only by the view.
file(GLOB_RECURSE draw_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/model/*_draw.cpp
     ${PROJECT_SOURCE_DIR}/import/*_draw.cpp
     ${PROJECT_SOURCE_DIR}/library/*_draw.cpp)
if(draw_sources)
  add_library(kalvo_draw STATIC ${draw_sources})
  target_link_libraries(kalvo_draw PUBLIC kalvo_model kalvo_import OpenGL::GL OpenGL::GLU)
else()
  add_library(kalvo_draw INTERFACE)
  target_link_libraries(kalvo_draw INTERFACE kalvo_model kalvo_import OpenGL::GL OpenGL::GLU)
endif()

file(GLOB_RECURSE gui_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/app/*.cpp
     ${PROJECT_SOURCE_DIR}/view/*.cpp
     ${PROJECT_SOURCE_DIR}/dialogs/*.cpp
     ${PROJECT_SOURCE_DIR}/import/dialogs/*.cpp
     ${PROJECT_SOURCE_DIR}/library/dialogs/*.cpp)
list(FILTER gui_sources EXCLUDE REGEX "/app/main\\.cpp$")
list(FILTER gui_sources EXCLUDE REGEX "/app/core/")
list(FILTER gui_sources EXCLUDE REGEX "/dialogs/core/")
if(gui_sources)
  add_library(kalvo_gui STATIC ${gui_sources})
  target_link_libraries(kalvo_gui PUBLIC kalvo_run kalvo_library kalvo_shell kalvo_dialogs_core kalvo_import_dialogs_core kalvo_draw kalvo_resources ${KALVO_GUI_LIBS})
else()
  add_library(kalvo_gui INTERFACE)
  target_link_libraries(kalvo_gui INTERFACE kalvo_run kalvo_library kalvo_shell kalvo_dialogs_core kalvo_import_dialogs_core kalvo_draw kalvo_resources ${KALVO_GUI_LIBS})
endif()

if(EXISTS ${PROJECT_SOURCE_DIR}/app/main.cpp)
  add_executable(kalvo ${PROJECT_SOURCE_DIR}/app/main.cpp)
  target_link_libraries(kalvo PRIVATE kalvo_gui)
endif()
