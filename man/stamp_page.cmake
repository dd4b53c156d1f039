# Writes a manual page with its header line stamped with the build's version and date:
#   cmake -DIN=page -DOUT=file -DVERSION=x.y.z -DDATE=YYYY-MM-DD -P stamp_page.cmake
file(READ "${IN}" text)
string(REGEX REPLACE "\n\\.TH ([^ ]+) ([0-9]+) \"[^\"]*\" \"[^\"]*\"" "\n.TH \\1 \\2 \"${DATE}\" \"dyzury ${VERSION}\""
       stamped "${text}")
if(stamped STREQUAL text AND NOT text MATCHES "\n\\.TH [^ ]+ [0-9]+ \"${DATE}\" \"dyzury ${VERSION}\"")
  message(FATAL_ERROR "${IN}: no .TH line to stamp")
endif()
file(WRITE "${OUT}" "${stamped}")
