--TEST--
security handlers: constructors, permissions, algorithms, revisions, passwords in every form, members
--FILE--
<?php
function attempt($what, $f) {
    try {
        $r = $f();
        echo $what, ': ', is_resource($r) ? get_resource_type($r) : var_export($r, true), "\n";
    } catch (Exception $e) {
        echo $what, ': exception ', $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
foreach (array('SecurityHandler_e_owner', 'SecurityHandler_e_doc_open', 'SecurityHandler_e_doc_modify',
               'SecurityHandler_e_print', 'SecurityHandler_e_print_high', 'SecurityHandler_e_extract_content',
               'SecurityHandler_e_mod_annot', 'SecurityHandler_e_fill_forms', 'SecurityHandler_e_access_support',
               'SecurityHandler_e_assemble_doc', 'SecurityHandler_e_RC4_40', 'SecurityHandler_e_RC4_128',
               'SecurityHandler_e_AES', 'SecurityHandler_e_AES_256', 'SecurityHandler_has_CloneProc',
               'SecurityHandler_has_AuthProc', 'SecurityHandler_has_AuthFailedProc', 'SecurityHandler_has_GetAuthDataProc',
               'SecurityHandler_has_EditSecurDataProc', 'SecurityHandler_has_FillEncDictProc') as $name)
    echo $name, ' ', constant($name), "\n";

echo "-- the five constructors\n";
$default = new_securityhandler();
printf("default: V %d R %d key %d aes %d owner %d mask %d\n", securityhandler_getencryptionalgorithmid($default),
       securityhandler_getrevisionnumber($default), securityhandler_getkeylength($default), securityhandler_isaes($default),
       securityhandler_m_owner_get($default), securityhandler_m_derived_procs_get($default));
foreach (array(SecurityHandler_e_RC4_40, SecurityHandler_e_RC4_128, SecurityHandler_e_AES, SecurityHandler_e_AES_256) as $a) {
    $h = new_securityhandler($a);
    printf("algorithm %d: V %d R %d key %d aes %d rc4 %d name %s\n", $a, securityhandler_getencryptionalgorithmid($h),
           securityhandler_getrevisionnumber($h), securityhandler_getkeylength($h), securityhandler_isaes($h),
           securityhandler_isrc4($h), securityhandler_gethandlerdocname($h));
}
$coded = new_securityhandler('Standard', 7, 2);
printf("from code: V %d key %d\n", securityhandler_getencryptionalgorithmid($coded), securityhandler_getkeylength($coded));
attempt('other handler name', function () { return new_securityhandler('Adobe.PubSec', 16, 4); });
attempt('algorithm 9', function () { return new_securityhandler(9); });
// A copy is a clone of its own: the two change and go alone.
$copy = new_securityhandler($coded);
securityhandler_changerevisionnumber($copy, 4);
var_dump(securityhandler_getrevisionnumber($coded), securityhandler_getrevisionnumber($copy), securityhandler_m_owner_get($copy));
$coded = null;
var_dump(securityhandler_getkeylength($copy));
// An adopted handle: stored as given, owning nothing here.
$box = securityhandler_mp_handler_get($copy);
$again = securityhandler_mp_handler_get($copy);
var_dump(get_resource_type($box), $box !== $again);
$adopted = new_securityhandler($box, false, -1);
var_dump(securityhandler_m_owner_get($adopted), securityhandler_m_derived_procs_get($adopted), securityhandler_getkeylength($adopted));
$adopted = null;
var_dump(securityhandler_getkeylength($copy));

echo "-- permissions\n";
$h = new_securityhandler(SecurityHandler_e_AES);
securityhandler_setpermission($h, SecurityHandler_e_print, 0);
securityhandler_setpermission($h, SecurityHandler_e_fill_forms, '');
securityhandler_setpermission($h, SecurityHandler_e_print_high, 1);
for ($p = 1; $p <= 10; $p++) printf("%d:%d/%d ", $p, securityhandler_getpermission($h, $p), securityhandler_authorize($h, $p));
echo "\n";
var_dump(securityhandler_ismodified($h));
securityhandler_setmodified($h, false);
var_dump(securityhandler_ismodified($h));
securityhandler_setmodified($h);
var_dump(securityhandler_ismodified($h));
attempt('set owner', function () use ($h) { return securityhandler_setpermission($h, SecurityHandler_e_owner, true); });
attempt('permission 11', function () use ($h) { return securityhandler_getpermission($h, 11); });
attempt('revision 5 for AES', function () use ($h) { return securityhandler_changerevisionnumber($h, 5); });
securityhandler_setencryptmetadata($h, false);

echo "-- passwords\n";
var_dump(securityhandler_isuserpasswordrequired($h), securityhandler_getuserpassword($h), securityhandler_getuserpasswordsize($h));
securityhandler_changeuserpassword($h, "text\0cut");
var_dump(securityhandler_getuserpassword($h), securityhandler_getuserpasswordsize($h), securityhandler_isuserpasswordrequired($h));
securityhandler_changeuserpassword($h, "count\0ed", 8);
var_dump(bin2hex(securityhandler_getuserpassword($h)), securityhandler_getuserpasswordsize($h));
attempt('count beyond', function () use ($h) { return securityhandler_changeuserpassword($h, 'ab', 3); });
$bytes = new_vectoruchar();
foreach (array(0x76, 0x00, 0x65) as $b) vectoruchar_push($bytes, $b);
securityhandler_changemasterpassword($h, $bytes);
var_dump(bin2hex(securityhandler_getmasterpassword($h)), securityhandler_getmasterpasswordsize($h));
securityhandler_changemasterpassword($h, null);
var_dump(securityhandler_getmasterpassword($h), securityhandler_getmasterpasswordsize($h), securityhandler_ismasterpasswordrequired($h));
securityhandler_changemasterpasswordascii($h, 'ascii');
var_dump(securityhandler_getmasterpassword($h));
securityhandler_changeuserpasswordascii($h, null);
var_dump(securityhandler_getuserpassword($h));
securityhandler_initpassword($h, 'init');
securityhandler_initpassword($h, $bytes);
securityhandler_initpassword($h, 'init', 2);
securityhandler_initpasswordascii($h, 'init');

echo "-- members\n";
securityhandler_m_derived_procs_set($h, -1);
var_dump(securityhandler_m_derived_procs_get($h));
securityhandler_m_derived_procs_set($h, 0);
securityhandler_m_owner_set($h, 0);
var_dump(securityhandler_m_owner_get($h));
securityhandler_m_owner_set($h, true);
var_dump(securityhandler_isvalid($h));
--EXPECT--
SecurityHandler_e_owner 1
SecurityHandler_e_doc_open 2
SecurityHandler_e_doc_modify 3
SecurityHandler_e_print 4
SecurityHandler_e_print_high 5
SecurityHandler_e_extract_content 6
SecurityHandler_e_mod_annot 7
SecurityHandler_e_fill_forms 8
SecurityHandler_e_access_support 9
SecurityHandler_e_assemble_doc 10
SecurityHandler_e_RC4_40 1
SecurityHandler_e_RC4_128 2
SecurityHandler_e_AES 3
SecurityHandler_e_AES_256 4
SecurityHandler_has_CloneProc 1
SecurityHandler_has_AuthProc 2
SecurityHandler_has_AuthFailedProc 4
SecurityHandler_has_GetAuthDataProc 8
SecurityHandler_has_EditSecurDataProc 16
SecurityHandler_has_FillEncDictProc 32
-- the five constructors
default: V 5 R 6 key 32 aes 1 owner 1 mask 0
algorithm 1: V 1 R 2 key 5 aes 0 rc4 1 name Standard
algorithm 2: V 2 R 3 key 16 aes 0 rc4 1 name Standard
algorithm 3: V 4 R 4 key 16 aes 1 rc4 0 name Standard
algorithm 4: V 5 R 6 key 32 aes 1 rc4 0 name Standard
from code: V 2 key 7
other handler name: exception -3 QVX_SecurityHandlerCreateFromEncCode: only the standard security handler ("Standard") is available
algorithm 9: exception -3 QVX_SecurityHandlerCreate: algorithm 9 is not one of 1 to 4
int(3)
int(4)
bool(true)
int(7)
string(22) "_p_QVX_SecurityHandler"
bool(true)
bool(false)
int(4294967295)
int(7)
int(7)
-- permissions
1:1/1 2:1/1 3:1/1 4:0/1 5:1/1 6:1/1 7:1/1 8:0/1 9:1/1 10:1/1 
bool(true)
bool(false)
bool(true)
set owner: exception -3 QVX_SecurityHandlerSetPermission: permission 1 follows from the passwords; it cannot be set
permission 11: exception -3 QVX_SecurityHandlerGetPermission: permission 11 is not one of 1 to 10
revision 5 for AES: exception -3 QVX_SecurityHandlerChangeRevisionNumber: revision 5 does not go with AES with a 128-bit key
-- passwords
bool(false)
string(0) ""
int(0)
string(4) "text"
int(4)
bool(true)
string(10) "636f756e74"
int(8)
count beyond: exception -3 count 3 is outside the string's 2 bytes
string(2) "76"
int(3)
string(0) ""
int(0)
bool(false)
string(5) "ascii"
string(0) ""
-- members
int(4294967295)
bool(false)
bool(true)
