--TEST--
passwords given in any form never reach the core's call log
--INI--
velmora_host.test=1
--FILE--
<?php
$doc = new_sdfdoc();
$h = new_securityhandler();
$bytes = new_vectoruchar();
vectoruchar_push($bytes, 0x68);
velmora_test_log_enable(true);
velmora_test_log_clear();
securityhandler_changeuserpassword($h, 'hidden-1');
securityhandler_changeuserpassword($h, 'hidden-2', 8);
securityhandler_changeuserpassword($h, $bytes);
securityhandler_changeuserpasswordascii($h, 'hidden-3');
securityhandler_changemasterpassword($h, 'hidden-4');
securityhandler_changemasterpasswordascii($h, 'hidden-5');
securityhandler_initpassword($h, 'hidden-6');
securityhandler_initpasswordascii($h, 'hidden-7');
sdfdoc_initstdsecurityhandler($doc, 'hidden-8');
sdfdoc_initstdsecurityhandler($doc, 'hidden-9', 8);
sdfdoc_initstdsecurityhandler($doc, $bytes);
velmora_test_log_enable(false);
$leaks = 0;
foreach (velmora_test_log() as $entry) {
    foreach ($entry['texts'] as $text) if (strpos($text, 'hidden') !== false) $leaks++;
    if (count($entry['texts']) == 0) echo $entry['function'], "\n";
}
echo "leaks: $leaks\n";
--EXPECT--
QVX_UStringCreateFromSecret
QVX_SecurityHandlerChangeUserPasswordUString
QVX_UStringDestroy
QVX_SecurityHandlerChangeUserPasswordNonAscii
QVX_SecurityHandlerChangeUserPasswordBuffer
QVX_SecurityHandlerChangeUserPassword
QVX_UStringCreateFromSecret
QVX_SecurityHandlerChangeMasterPasswordUString
QVX_UStringDestroy
QVX_SecurityHandlerChangeMasterPassword
QVX_UStringCreateFromSecret
QVX_SecurityHandlerInitPasswordUString
QVX_UStringDestroy
QVX_SecurityHandlerInitPassword
QVX_UStringCreateFromSecret
QVX_SDFDocInitStdSecurityHandlerUString
QVX_UStringDestroy
QVX_SDFDocInitStdSecurityHandler
QVX_SDFDocInitStdSecurityHandlerBuffer
leaks: 0
