# cmake -DINPUT=FILE -DOUTPUT=FILE.inc -P embed_file.cmake: writes FILE's bytes as the text of a
# C++ array initialiser, 32 bytes a line, so that a program can carry the file inside it.
file(READ "${INPUT}" hex HEX)
string(REPEAT "[0-9a-f][0-9a-f]" 32 line)
string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "${bytes}\n")
