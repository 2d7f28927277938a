--TEST--
PDF documents' security and signature handlers: type errors and overload messages end the script with their messages
--FILE--
<?php
$cases = array(
    'pdfdoc_isencrypted(null);',
    'pdfdoc_isencrypted(new_sdfdoc());',
    'pdfdoc_initsecurityhandler(new_securityhandler());',
    'pdfdoc_initstdsecurityhandler(new_pdfdoc(), 5);',
    'pdfdoc_initstdsecurityhandler(new_pdfdoc(), "secret", "6");',
    'pdfdoc_initstdsecurityhandler(new_pdfdoc(), new_vectoruchar(), 1);',
    'pdfdoc_initstdsecurityhandler(new_pdfdoc());',
    'pdfdoc_initstdsecurityhandler(new_sdfdoc(), "secret");',
    'pdfdoc_initstdsecurityhandler(new_pdfdoc(), new_vectordouble());',
    'pdfdoc_getsecurityhandler(new_sdfdoc());',
    'pdfdoc_setsecurityhandler(new_pdfdoc(), null);',
    'pdfdoc_setsecurityhandler(new_pdfdoc(), new_sdfdoc());',
    'pdfdoc_setsecurityhandler(null, new_securityhandler());',
    'pdfdoc_removesecurity(new_obj());',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
// Functions without overloads given another count warn and return null.
var_dump(pdfdoc_isencrypted(new_pdfdoc(), 1), pdfdoc_initsecurityhandler(new_pdfdoc(), null), pdfdoc_removesecurity());
--EXPECTF--
this pointer is NULL
Type error in argument 1 of PDFDoc_IsEncrypted. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 1 of PDFDoc_InitSecurityHandler. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
No matching function for overloaded 'PDFDoc_InitStdSecurityHandler'
No matching function for overloaded 'PDFDoc_InitStdSecurityHandler'
No matching function for overloaded 'PDFDoc_InitStdSecurityHandler'
No matching function for overloaded 'PDFDoc_InitStdSecurityHandler'
No matching function for overloaded 'PDFDoc_InitStdSecurityHandler'
No matching function for overloaded 'PDFDoc_InitStdSecurityHandler'
Type error in argument 1 of PDFDoc_GetSecurityHandler. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 2 of PDFDoc_SetSecurityHandler. Expected SWIGTYPE_p_korvane__SDF__SecurityHandler
Type error in argument 2 of PDFDoc_SetSecurityHandler. Expected SWIGTYPE_p_korvane__SDF__SecurityHandler
this pointer is NULL
Type error in argument 1 of PDFDoc_RemoveSecurity. Expected SWIGTYPE_p_korvane__PDF__PDFDoc

Warning: Wrong parameter count for pdfdoc_isencrypted() in %s on line %d

Warning: Wrong parameter count for pdfdoc_initsecurityhandler() in %s on line %d

Warning: Wrong parameter count for pdfdoc_removesecurity() in %s on line %d
NULL
NULL
NULL
