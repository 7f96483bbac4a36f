# The gallery: every level with an autopilot plan played in a window, pictured at its start
# and at its work, and the menu; only those frames are drawn.
if(TARGET trackworks_render)
  find_program(TW_XVFB_RUN xvfb-run)
  find_package(Python3 COMPONENTS Interpreter)
  if(TW_XVFB_RUN AND Python3_FOUND)
    add_test(NAME e2e.gallery
             COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/gallery.sh $<TARGET_FILE:trackworks> ${CMAKE_SOURCE_DIR}/content)
    set(TW_GALLERY_ENV "ASAN_OPTIONS=detect_leaks=0")
    if(TRACKWORKS_SANITIZE)
      # Under the sanitizers one size is enough: the other sizes only move widgets.
      list(APPEND TW_GALLERY_ENV "TRACKWORKS_GALLERY_SIZES=1280x720:all")
    endif()
    set_tests_properties(e2e.gallery PROPERTIES TIMEOUT 600 LABELS window ENVIRONMENT "${TW_GALLERY_ENV}")
    # The tests' rasteriser is software, which gets shaders of its own: this builds and draws
    # with a GPU's (the blast's smoke on level 1, the tunnel's spray and dust on level 8).
    add_test(NAME e2e.gallery_gpu_shaders
             COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/gallery.sh $<TARGET_FILE:trackworks> ${CMAKE_SOURCE_DIR}/content)
    set_tests_properties(e2e.gallery_gpu_shaders PROPERTIES TIMEOUT 300 LABELS window ENVIRONMENT
                         "ASAN_OPTIONS=detect_leaks=0;TRACKWORKS_GALLERY_SIZES=1280x720:1,8;TRACKWORKS_GALLERY_FLAGS=--gpu-shaders")
  endif()
endif()
