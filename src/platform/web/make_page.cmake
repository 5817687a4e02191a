# Writes the page's files into the site folder: @VERSION@, @STORE_HOST@ and @APP_ID@ filled in.
file(GLOB files ${PAGE}/*)
foreach(f ${files})
  get_filename_component(name ${f} NAME)
  configure_file(${f} ${SITE}/${name} @ONLY)
endforeach()
foreach(size 128 256 512)
  configure_file(${ASSETS}/Icon/irorov_${size}.png ${SITE}/irorov_${size}.png COPYONLY)
endforeach()
