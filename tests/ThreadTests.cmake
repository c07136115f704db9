# Read by CTest after the test discovery (TEST_INCLUDE_FILES): gives the label threads, beside
# their layer's label, to the suites whose code runs on more than one thread: the encoder
# runner and the child processes under it, the conversion job, the event pump's hand-off to
# the UI thread, and the preview with libmpv's threads. CI runs them with ThreadSanitizer
# (ctest -L threads).
set(thread_suites
    RunnerTest LinuxProcessServices Spawn EncoderControl
    JobTest PreviewDuringConversionTest
    QtEventPump
    MpvPlayerTest PreviewControllerTest PreviewWiringTest)
string(JOIN "|" thread_suites_pattern ${thread_suites})
foreach(layer IN ITEMS logic ui)
    foreach(test IN LISTS ${layer}_tests_TESTS)
        if(test MATCHES "^(${thread_suites_pattern})\\.")
            set_tests_properties("${test}" PROPERTIES LABELS "${layer};threads")
        endif()
    endforeach()
endforeach()
