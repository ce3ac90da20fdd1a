# The C libraries the programs use, from their archives: a program then maps, relocates and
# binds six shared libraries fewer at each start (zlib, libdeflate, libpng, FreeType and its two
# brotli libraries).
# libxxhash stays shared: its archive lacks the CPU dispatch the shared library carries.
include_guard(GLOBAL)

function(host_archive name file)
  find_library(${name}_ARCHIVE NAMES ${file} REQUIRED)
  add_library(archive::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(archive::${name} PROPERTIES IMPORTED_LOCATION ${${name}_ARCHIVE}
                        INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

host_archive(z libz.a)
host_archive(deflate libdeflate.a)
host_archive(png libpng16.a archive::z m)
host_archive(brotlicommon libbrotlicommon.a)
host_archive(brotlidec libbrotlidec.a archive::brotlicommon)
host_archive(freetype libfreetype.a archive::png archive::brotlidec archive::z m)
