# Writes the man page: cmake -DGAME=... -DOUT=... -DVERSION=... -P man.cmake
# Its OPTIONS and ENVIRONMENT are the game's own --help (one truth for what the options are),
# each option a tagged paragraph; the rest is written here.
execute_process(COMMAND "${GAME}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GAME} --help failed")
endif()

# roff's escapes: a backslash, a hyphen that is a minus, a line that starts with . or '.
function(roff text out)
  string(REPLACE "@semicolon@" ";" text "${text}")
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "\"" "\\(dq" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The entries of one section of --help ("Options:", "Environment:") as .TP paragraphs: an
# entry is "  NAME   what it does", continued on lines indented past the name's column.
function(entries section out)
  # One list item a line: a semicolon of the text is kept aside while the text is a list.
  string(REPLACE ";" "@semicolon@" lines "${help}")
  string(REPLACE "\n" ";" lines "${lines}")
  set(in OFF)
  set(page "")
  foreach(line IN LISTS lines)
    if(line STREQUAL section)
      set(in ON)
    elseif(in AND line STREQUAL "")
      if(NOT page STREQUAL "")
        break()
      endif()
    elseif(in AND line MATCHES "^  ([^ ].*[^ ]|[^ ])  +([^ ].*)$")
      roff("${CMAKE_MATCH_1}" name)
      roff("${CMAKE_MATCH_2}" what)
      string(APPEND page ".TP\n.B ${name}\n${what}\n")
    elseif(in AND line MATCHES "^  ([^ ].*)$")
      roff("${CMAKE_MATCH_1}" name)  # a name too long to share its line
      string(APPEND page ".TP\n.B ${name}\n")
    elseif(in AND line MATCHES "^ +([^ ].*)$")
      roff("${CMAKE_MATCH_1}" what)
      string(APPEND page "${what}\n")
    endif()
  endforeach()
  if(page STREQUAL "")
    message(FATAL_ERROR "--help has no section ${section}")
  endif()
  set(${out} "${page}" PARENT_SCOPE)
endfunction()

entries("Options:" options)
entries("Environment:" environment)
file(WRITE "${OUT}" ".TH TESSARINE 6 \"\" \"tessarine ${VERSION}\" \"Games\"
.SH NAME
tessarine \\- a puzzle game of 54 doors, each opened by a small logic puzzle
.SH SYNOPSIS
.B tessarine
.RI [ options ]
.br
.B tessarine \\-\\-headless \\-\\-script
.I FILE
.RI [ options ]
.SH DESCRIPTION
Every level is a closed door with a small logic puzzle in front of it:
enter a code, switch lights, make grids add up, turn rings, draw lines,
pack shapes, find pairs, slide tiles, jump pegs, roll balls. Solving it
opens the door; coins buy hints and skips.
.PP
The game plays in a window, with the mouse or a touch screen as on a
phone; Escape is the back key and F11 fills the screen. With
.B \\-\\-headless
it runs with no window, driven by an automation script, for tests.
.SH OPTIONS
${options}.PP
An option's value may also follow it after '=' (\\-\\-seed=7);
\\(aq\\-\\-\\(aq ends the options.
.SH FILES
.TP
.I ~/.local/share/tessarine/progress.db
the player's progress (levels, coins, sound settings) and the local
records: the leaderboard and the reminders; with its \\-wal and \\-shm
files beside it
.TP
.I ~/.config/tessarine/settings.json
overrides of the game's own settings
.TP
.I ~/.config/tessarine/window.json
the window's size, place and full screen, and how this display draws best
.TP
.I ~/.cache/tessarine/pictures/
the pictures already drawn for this screen, kept for a faster start;
safe to delete
.PP
With
.BI \\-\\-data\\-dir \" DIR\"
the progress file, settings.json and window.json are all in
.IR DIR .
.SH ENVIRONMENT
${environment}")
