--TEST--
signature handlers: the constructor refuses what is no object; type errors end the script with their messages
--FILE--
<?php
$setup = 'class S { public $_cPtr; } $o = new S; $o->_cPtr = new_signaturehandler($o); ';
$cases = array(
    'new_signaturehandler(null);',
    'new_signaturehandler("an object, by name");',
    'new_signaturehandler(array());',
    'new_signaturehandler(5);',
    'signaturehandler_getname(null);',
    'signaturehandler_getname(5);',
    'signaturehandler_getname(new_sdfdoc());',
    'signaturehandler_appenddata(null, "x");',
    'signaturehandler_reset(new_obj());',
    'signaturehandler_createsignature(new S);',
    'signaturehandler_c_clone(new_securityhandler());',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($setup . $code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
var_dump(new_signaturehandler(), new_signaturehandler(new stdClass, 1));
--EXPECTF--
accessing abstract class or protected constructor
accessing abstract class or protected constructor
accessing abstract class or protected constructor
accessing abstract class or protected constructor
this pointer is NULL
Type error in argument 1 of SignatureHandler_GetName. Expected SWIGTYPE_p_korvane__SDF__SignatureHandler
Type error in argument 1 of SignatureHandler_GetName. Expected SWIGTYPE_p_korvane__SDF__SignatureHandler
this pointer is NULL
Type error in argument 1 of SignatureHandler_Reset. Expected SWIGTYPE_p_korvane__SDF__SignatureHandler
Type error in argument 1 of SignatureHandler_CreateSignature. Expected SWIGTYPE_p_korvane__SDF__SignatureHandler
Type error in argument 1 of SignatureHandler_c_Clone. Expected SWIGTYPE_p_korvane__SDF__SignatureHandler

Warning: Wrong parameter count for new_signaturehandler() in %s on line %d

Warning: Wrong parameter count for new_signaturehandler() in %s on line %d
NULL
NULL
