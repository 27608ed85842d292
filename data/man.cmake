# Writes the man page from the game's own --help: cmake -DGAME=... -DOUT=... -DVERSION=... -P man.cmake
execute_process(COMMAND "${GAME}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GAME} --help failed")
endif()
string(REPLACE "\\" "\\\\" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
file(WRITE "${OUT}" ".TH TESSARINE 6 \"\" \"tessarine ${VERSION}\" \"Games\"\n"
  ".SH NAME\ntessarine \\- a puzzle game of 54 doors, each opened by a small logic puzzle\n"
  ".SH DESCRIPTION\n.nf\n${help}.fi\n"
  ".SH FILES\n.TP\n~/.local/share/tessarine/progress.db\nprogress and records\n"
  ".TP\n~/.config/tessarine/settings.json\noverrides of the game's settings\n")
