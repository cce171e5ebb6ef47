# The window layer: wxWidgets (GTK3) with OpenGL, on top of every headless library. The
# toolkit's include paths and definitions go to the targets that use it, and to no other.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS gl core base html)
find_package(OpenGL REQUIRED)
# The toolkit draws with cairo; the view asks it for one-bit glyphs.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# The settings pages ask the toolkit's scrolled windows for scroll bars that always show.
pkg_check_modules(GOBJECT REQUIRED IMPORTED_TARGET gobject-2.0)

# OpenGL drawing of board objects and artwork.
kalvo_add_library(kalvo_draw draw DEPENDS kalvo_model kalvo_import OpenGL::GL OpenGL::GLU)

file(GLOB gui_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/gui/app/*.cpp
     ${PROJECT_SOURCE_DIR}/gui/view/*.cpp
     ${PROJECT_SOURCE_DIR}/gui/dialogs/*.cpp
     ${PROJECT_SOURCE_DIR}/gui/widgets/*.cpp)
list(FILTER gui_sources EXCLUDE REGEX "/gui/app/main\\.cpp$")
add_library(kalvo_gui STATIC ${gui_sources})
target_link_libraries(kalvo_gui PUBLIC kalvo_forms kalvo_edit kalvo_shell kalvo_run kalvo_library
                      kalvo_draw kalvo_resources ${wxWidgets_LIBRARIES} OpenGL::GL OpenGL::GLU
                      PkgConfig::CAIRO PkgConfig::GOBJECT)
target_include_directories(kalvo_gui SYSTEM PUBLIC ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(kalvo_gui PUBLIC ${wxWidgets_DEFINITIONS}
                           $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
# The view's off-screen pictures use OpenGL's framebuffer calls, declared only on request;
# asked for in every file, as whichever file of a unit comes first includes the header.
target_compile_definitions(kalvo_gui PRIVATE GL_GLEXT_PROTOTYPES=1)
if(KALVO_UNITY)
  kalvo_unity_build(kalvo_gui)
endif()
separate_arguments(wx_cxx_flags UNIX_COMMAND "${wxWidgets_CXX_FLAGS}")
target_compile_options(kalvo_gui PUBLIC ${wx_cxx_flags})

add_executable(kalvo ${PROJECT_SOURCE_DIR}/gui/app/main.cpp)
target_link_libraries(kalvo PRIVATE kalvo_gui)
