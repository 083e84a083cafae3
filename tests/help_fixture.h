#pragma once

// A small help file of three topics with comments, links, a list item and a
// text line that starts with ".": the parser's and the help window's tests read it.
inline constexpr const char* kSmallHelp = "VELMORA HELP 1\r\n"
                                          "# a comment\r\n"
                                          ".contents 2\r\n"
                                          "\r\n"
                                          ".topic 2\r\n"
                                          ".title Contents\r\n"
                                          ".keywords contents; Grid\r\n"
                                          "See [[1202|Grid Size]].\r\n"
                                          ".topic 1202\r\n"
                                          ".title Grid Size\r\n"
                                          ".keywords grid; grid size; snapping\r\n"
                                          "\r\n"
                                          "Width and height.\r\n"
                                          "..5 is half a unit.\r\n"
                                          "\r\n"
                                          "- a list item\r\n"
                                          "\r\n"
                                          ".topic 1300\r\n"
                                          ".title Scheduling coefficient\r\n"
                                          ".keywords SC; sched. coeff.\r\n"
                                          "The driest window.\r\n";
