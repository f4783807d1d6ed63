# Sources compiled on their own in a unity build: each defines a file-local
# name (in an anonymous namespace or static) that a neighbour in the same
# target defines too, and a batch would see both. A new clash shows as a
# redefinition error; add the file here, or give the name a file of its own.
set_source_files_properties(
  src/app/MainSettings.cpp
  src/app/SortSetting.cpp
  src/data/RegisterView.cpp
  src/maintenance/ArchiveWriter.cpp
  src/maintenance/DatabaseRepair.cpp
  src/printing/checks/StockCheckTemplates.cpp
  src/printing/report/ReportDataSource.cpp
  src/printing/report/ReportExpression.cpp
  src/printing/report/ReportTemplate.cpp
  src/printing/report/exporters/ReportTable.cpp
  src/printing/report/exporters/RtfExporter.cpp
  src/reconcile/StatementMemory.cpp
  src/recurring/Schedule.cpp
  src/transactions/SidedList.cpp
  src/transfer/Lr3Writer.cpp
  DIRECTORY ${PROJECT_SOURCE_DIR}
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
if(LEDGERINE_TESTS)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/tests/forecast/BalanceChartWindowTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/maintenance/BackupRestoreTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/printing/NumWordsDriversTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/printing/ReportExportTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/reconcile/ReconciliationTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/recurring/DueScanTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/recurring/DueWindowLogicTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/recurring/ReoccurEditorTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/registercommands/RegisterCommandsTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/registercommands/SortSettingTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/transactions/MainWindowCommandsTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/transactions/TransactionEditorTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/transactions/WindowsTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/users/BankDetailsWindowTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/users/StartupWindowTest.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/tests
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
