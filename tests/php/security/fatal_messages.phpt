--TEST--
security handlers and document security: overload and type errors end the script with their messages
--FILE--
<?php
$setup = '$h = new_securityhandler(); $d = new_sdfdoc(); ';
$cases = array(
    'new_securityhandler(null);',
    'new_securityhandler(1.5);',
    'new_securityhandler("3");',
    'new_securityhandler(null, true, 0);',
    'new_securityhandler(securityhandler_mp_handler_get($h), 1, 0);',
    'new_securityhandler("Standard", 16);',
    'securityhandler_getpermission(null, 1);',
    'securityhandler_getpermission($d, 1);',
    'securityhandler_setmodified($h, 1);',
    'securityhandler_setmodified($h, true, true);',
    'securityhandler_isaes($h, null);',
    'securityhandler_isaes($h, $d);',
    'securityhandler_changeuserpassword($h, 5);',
    'securityhandler_changeuserpassword($h, "pw", "2");',
    'securityhandler_changemasterpassword($h);',
    'securityhandler_initpassword($h, 1.0);',
    'securityhandler_mp_handler_set($h, null);',
    'securityhandler_m_owner_set(null, true);',
    'securityhandler_editsecuritydata($h, null);',
    'securityhandler_fillencryptdict($h, new_obj());',
    'securityhandler_clonehandler($h, null);',
    'securityhandler_setderived($d, 1);',
    'sdfdoc_isencrypted(new_obj());',
    'sdfdoc_initsecurityhandler(null);',
    'sdfdoc_initstdsecurityhandler($d, 5);',
    'sdfdoc_initstdsecurityhandler($d, "pw", "2");',
    'sdfdoc_initstdsecurityhandler($d);',
    'sdfdoc_getsecurityhandler($h);',
    'sdfdoc_setsecurityhandler($d, null);',
    'sdfdoc_setsecurityhandler($d, $d);',
    'sdfdoc_removesecurity(null);',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($setup . $code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
// Functions without overloads given another count warn and return null.
$d = new_sdfdoc();
var_dump(sdfdoc_isencrypted($d, 1), sdfdoc_initsecurityhandler($d, 1));
--EXPECTF--
Type error in argument 1 of new_SecurityHandler. Expected SWIGTYPE_p_korvane__SDF__SecurityHandler
No matching function for overloaded 'new_SecurityHandler'
No matching function for overloaded 'new_SecurityHandler'
Type error in argument 1 of new_SecurityHandler. Expected SWIGTYPE_p_QVX_SecurityHandler
No matching function for overloaded 'new_SecurityHandler'
No matching function for overloaded 'new_SecurityHandler'
this pointer is NULL
Type error in argument 1 of SecurityHandler_GetPermission. Expected SWIGTYPE_p_korvane__SDF__SecurityHandler
No matching function for overloaded 'SecurityHandler_SetModified'
No matching function for overloaded 'SecurityHandler_SetModified'
Type error in argument 2 of SecurityHandler_IsAES. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'SecurityHandler_IsAES'
No matching function for overloaded 'SecurityHandler_ChangeUserPassword'
No matching function for overloaded 'SecurityHandler_ChangeUserPassword'
No matching function for overloaded 'SecurityHandler_ChangeMasterPassword'
No matching function for overloaded 'SecurityHandler_InitPassword'
Type error in argument 2 of SecurityHandler_mp_handler_set. Expected SWIGTYPE_p_QVX_SecurityHandler
this pointer is NULL
Type error in argument 2 of SecurityHandler_EditSecurityData. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of SecurityHandler_FillEncryptDict. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of SecurityHandler_CloneHandler. Expected SWIGTYPE_p_QVX_SecurityHandler
Type error in argument 1 of SecurityHandler_SetDerived. Expected SWIGTYPE_p_korvane__SDF__SecurityHandler
Type error in argument 1 of SDFDoc_IsEncrypted. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
this pointer is NULL
No matching function for overloaded 'SDFDoc_InitStdSecurityHandler'
No matching function for overloaded 'SDFDoc_InitStdSecurityHandler'
No matching function for overloaded 'SDFDoc_InitStdSecurityHandler'
Type error in argument 1 of SDFDoc_GetSecurityHandler. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of SDFDoc_SetSecurityHandler. Expected SWIGTYPE_p_korvane__SDF__SecurityHandler
Type error in argument 2 of SDFDoc_SetSecurityHandler. Expected SWIGTYPE_p_korvane__SDF__SecurityHandler
this pointer is NULL

Warning: Wrong parameter count for sdfdoc_isencrypted() in %s on line %d

Warning: Wrong parameter count for sdfdoc_initsecurityhandler() in %s on line %d
NULL
NULL
