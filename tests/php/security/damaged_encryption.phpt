--TEST--
damaged encryption dictionaries: opening the file is a core error or a document that answers, never a crash
--FILE--
<?php
$doc = new_sdfdoc();
$catalog = sdfdoc_createindirectdict($doc);
obj_put(sdfdoc_gettrailer($doc), 'Root', $catalog);
obj_putstring($catalog, 'Text', 'hidden');
$h = new_securityhandler(SecurityHandler_e_AES);
securityhandler_changeuserpassword($h, 'u');
sdfdoc_setsecurityhandler($doc, $h);
$good = sdfdoc_save($doc, SDFDoc_e_compatibility, '%PDF-1.4');
$cases = array(
    'unknown filter' => array('/Filter /Standard', '/Filter /Unknown'),
    'unknown version' => array('/V 4>>', '/V 99>>'),
    'revision not a number' => array('/R 4/', '/R (x)/'),
    'no crypt filters' => array('/CF <<', '/CF 3/Was <<'),
    'unknown crypt method' => array('/CFM /AESV2', '/CFM /Nope'),
);
foreach ($cases as $what => $change) {
    $bytes = str_replace($change[0], $change[1], $good);
    try {
        $broken = new_sdfdoc($bytes, strlen($bytes));
        $opened = sdfdoc_initstdsecurityhandler($broken, 'u');
        echo "$what: opens, the password ", $opened ? 'opens it' : 'does not open it', "\n";
    } catch (Exception $e) {
        echo "$what: ", $e->getCode(), ' ', strpos($e->getMessage(), 'QVX_SDFDocCreateFromMemoryBuffer: ') === 0 ? 'core error' : $e->getMessage(), "\n";
    }
}
--EXPECT--
unknown filter: -3 core error
unknown version: -3 core error
revision not a number: -3 core error
no crypt filters: -3 QVX_SDFDocInitStdSecurityHandlerUString: the file's crypt filter is of a kind this library does not know
unknown crypt method: -3 QVX_SDFDocInitStdSecurityHandlerUString: the file's crypt filter is of a kind this library does not know
