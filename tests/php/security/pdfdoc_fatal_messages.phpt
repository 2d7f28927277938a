--TEST--
PDF documents' security and signature handlers: type errors and overload messages end the script with their messages
--FILE--
<?php
// A script's handler whose c_Clone answers what it was given.
$setup = 'class S { public $_cPtr; public $answer; function __construct($a) { $this->answer = $a; '
    . '$this->_cPtr = new_signaturehandler($this); } function c_Clone() { return $this->answer; } } '
    . 'class Holder { public $_cPtr; } ';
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
    'pdfdoc_hassignatures(new_sdfdoc());',
    'pdfdoc_addsignaturehandler(new_pdfdoc(), null);',
    'pdfdoc_addsignaturehandler(new_pdfdoc(), new_securityhandler());',
    'pdfdoc_addsignaturehandler(new_pdfdoc(), new Holder());',
    'pdfdoc_addstdsignaturehandler(new_pdfdoc(), 5, "password");',
    'pdfdoc_addstdsignaturehandler(new_pdfdoc(), "key.p12");',
    'pdfdoc_addstdsignaturehandler(new_pdfdoc(), new_vectoruchar(), 5);',
    'pdfdoc_addstdsignaturehandler(new_pdfdoc(), new_vectorint(), "password");',
    'pdfdoc_removesignaturehandler(null, 1);',
    'pdfdoc_getsignaturehandler(new_obj(), 1);',
    // c_Clone must give a signature handler: nothing is registered otherwise.
    'pdfdoc_addsignaturehandler(new_pdfdoc(), new S(null));',
    'pdfdoc_addsignaturehandler(new_pdfdoc(), new S("a handler, by name"));',
    'pdfdoc_addsignaturehandler(new_pdfdoc(), new S(array()));',
    'pdfdoc_addsignaturehandler(new_pdfdoc(), new S(5));',
    'pdfdoc_addsignaturehandler(new_pdfdoc(), new S(new_obj()));',
    'pdfdoc_addsignaturehandler(new_pdfdoc(), new S(new stdClass));',
    'pdfdoc_addsignaturehandler(new_pdfdoc(), new S(new Holder()));',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($setup . $code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
// Functions without overloads given another count warn and return null.
var_dump(pdfdoc_isencrypted(new_pdfdoc(), 1), pdfdoc_initsecurityhandler(new_pdfdoc(), null), pdfdoc_removesecurity(),
         pdfdoc_hassignatures(), pdfdoc_getsignaturehandler(new_pdfdoc()), pdfdoc_removesignaturehandler(new_pdfdoc(), 1, 2));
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
Type error in argument 1 of PDFDoc_HasSignatures. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 2 of PDFDoc_AddSignatureHandler. Expected SWIGTYPE_p_korvane__SDF__SignatureHandler
Type error in argument 2 of PDFDoc_AddSignatureHandler. Expected SWIGTYPE_p_korvane__SDF__SignatureHandler
Type error in argument 2 of PDFDoc_AddSignatureHandler. Expected SWIGTYPE_p_korvane__SDF__SignatureHandler
No matching function for overloaded 'PDFDoc_AddStdSignatureHandler'
No matching function for overloaded 'PDFDoc_AddStdSignatureHandler'
No matching function for overloaded 'PDFDoc_AddStdSignatureHandler'
No matching function for overloaded 'PDFDoc_AddStdSignatureHandler'
this pointer is NULL
Type error in argument 1 of PDFDoc_GetSignatureHandler. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
SignatureHandler_c_Clone: the script's c_Clone returned no signature handler (a _p_korvane__SDF__SignatureHandler resource, or an object holding one in _cPtr)
SignatureHandler_c_Clone: the script's c_Clone returned no signature handler (a _p_korvane__SDF__SignatureHandler resource, or an object holding one in _cPtr)
SignatureHandler_c_Clone: the script's c_Clone returned no signature handler (a _p_korvane__SDF__SignatureHandler resource, or an object holding one in _cPtr)
SignatureHandler_c_Clone: the script's c_Clone returned no signature handler (a _p_korvane__SDF__SignatureHandler resource, or an object holding one in _cPtr)
SignatureHandler_c_Clone: the script's c_Clone returned no signature handler (a _p_korvane__SDF__SignatureHandler resource, or an object holding one in _cPtr)
SignatureHandler_c_Clone: the script's c_Clone returned no signature handler (a _p_korvane__SDF__SignatureHandler resource, or an object holding one in _cPtr)
SignatureHandler_c_Clone: the script's c_Clone returned no signature handler (a _p_korvane__SDF__SignatureHandler resource, or an object holding one in _cPtr)

Warning: Wrong parameter count for pdfdoc_isencrypted() in %s on line %d

Warning: Wrong parameter count for pdfdoc_initsecurityhandler() in %s on line %d

Warning: Wrong parameter count for pdfdoc_removesecurity() in %s on line %d

Warning: Wrong parameter count for pdfdoc_hassignatures() in %s on line %d

Warning: Wrong parameter count for pdfdoc_getsignaturehandler() in %s on line %d

Warning: Wrong parameter count for pdfdoc_removesignaturehandler() in %s on line %d
NULL
NULL
NULL
NULL
NULL
NULL
