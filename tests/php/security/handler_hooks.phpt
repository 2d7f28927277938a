--TEST--
security handler hooks from scripts: the base operations answer, a clone is owned, registration is refused
--FILE--
<?php
function attempt($what, $f) {
    try {
        $r = $f();
        echo $what, ': ', is_resource($r) ? get_resource_type($r) . ' owned ' . swig_VelmoraPHP_get_newobject($r)
                                           : var_export($r, true), "\n";
    } catch (Exception $e) {
        echo $what, ': exception ', $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
$h = new_securityhandler(SecurityHandler_e_RC4_128);
securityhandler_setpermission($h, SecurityHandler_e_mod_annot, false);
securityhandler_changeuserpassword($h, 'u');
securityhandler_changemasterpassword($h, 'm');
var_dump(securityhandler_authorizefailed($h));
var_dump(securityhandler_authorize($h, SecurityHandler_e_mod_annot), securityhandler_getauthorizationdata($h, SecurityHandler_e_doc_open));
var_dump(securityhandler_getderived($h));
attempt('setderived with hooks', function () use ($h) {
    return securityhandler_setderived($h, SecurityHandler_has_AuthProc | SecurityHandler_has_CloneProc);
});
attempt('setderived with no hooks', function () use ($h) { return securityhandler_setderived($h, 0); });
var_dump(securityhandler_m_owner_get($h), securityhandler_m_derived_procs_get($h));

// The clone of an unregistered handler: a new handler with a core clone of
// its own, owned by its resource; the box's handle is not used.
$clone = securityhandler_clonehandler($h, securityhandler_mp_handler_get(new_securityhandler()));
var_dump(get_resource_type($clone), swig_VelmoraPHP_get_newobject($clone), securityhandler_m_owner_get($clone));
var_dump(securityhandler_getpermission($clone, SecurityHandler_e_mod_annot), securityhandler_getkeylength($clone));
$h = null;
var_dump(securityhandler_getuserpassword($clone));

// The document operations of the hooks.
$doc = new_sdfdoc();
var_dump(securityhandler_editsecuritydata($clone, $doc));
$dict = securityhandler_fillencryptdict($clone, $doc);
foreach (array('Filter', 'V', 'R', 'Length', 'P') as $key) {
    $v = obj_findobj($dict, $key);
    echo $key, ' ', obj_isname($v) ? obj_getname($v) : (int) obj_getnumber($v), "\n";
}
var_dump(obj_size(obj_findobj($dict, 'O')), obj_size(obj_findobj($dict, 'U')), obj_isindirect($dict));
// AES in a stream: not when the stream's own Identity crypt filter keeps it plain.
$aes = new_securityhandler(SecurityHandler_e_AES);
$plain = sdfdoc_createindirectstream($doc, 'data', 4);
obj_putname($plain, 'Filter', 'Crypt');
$parms = obj_putdict($plain, 'DecodeParms');
obj_putname($parms, 'Type', 'CryptFilterDecodeParms');
var_dump(securityhandler_isaes($aes), securityhandler_isaes($aes, sdfdoc_createindirectstream($doc, 'data', 4)),
         securityhandler_isaes($aes, $plain), securityhandler_isaes($clone, $plain));
--EXPECT--
NULL
bool(true)
bool(false)
NULL
setderived with hooks: exception -3 SecurityHandler_SetDerived: a script's security handler has no hooks of its own to register (the class has no director)
setderived with no hooks: exception -3 SecurityHandler_SetDerived: a script's security handler has no hooks of its own to register (the class has no director)
bool(true)
int(0)
string(32) "_p_korvane__SDF__SecurityHandler"
int(1)
bool(true)
bool(false)
int(16)
string(1) "u"
bool(true)
Filter Standard
V 2
R 3
Length 128
P -36
int(32)
int(32)
bool(false)
bool(true)
bool(true)
bool(false)
bool(false)
