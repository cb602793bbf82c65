# The carried .docx files must be what tools/help_docs/make_docx.py makes of
# the Markdown sources now, since the help window shows those sources: the
# document and the window never differ.
# cmake -DPYTHON=python3 -DSOURCE=<repository> -DOUT=<scratch folder> -P HelpDocumentsCurrent.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/help_docs/make_docx.py ${OUT}
  RESULT_VARIABLE made OUTPUT_QUIET)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "make_docx.py failed")
endif()
foreach(name 怎样使用软件 打印不了怎么办)
  file(SHA256 ${OUT}/${name}.docx fresh)
  file(SHA256 ${SOURCE}/src/resources/help/${name}.docx carried)
  if(NOT fresh STREQUAL carried)
    message(FATAL_ERROR "src/resources/help/${name}.docx is not made from tools/help_docs/${name}.md: "
      "run python3 tools/help_docs/make_docx.py and commit the result")
  endif()
endforeach()
