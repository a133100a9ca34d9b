# Writes the bytes of IN as the array einvoice::SRGB_PROFILE into OUT.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" n)
math(EXPR size "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "#include \"einvoice/srgb_profile.h\"\nnamespace einvoice {\nconst unsigned char SRGB_PROFILE[] = {${bytes}};\nconst unsigned long SRGB_PROFILE_SIZE = ${size};\n}\n")
