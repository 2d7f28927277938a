--TEST--
a path whose bytes are not valid UTF-8 is refused before it reaches the core, as one holding a zero byte
--FILE--
<?php
$paths = array(
    'velmora_setresourcespath' => function ($p) { return velmora_setresourcespath($p); },
    'velmora_setdefaultdevicecmykprofile' => function ($p) { return velmora_setdefaultdevicecmykprofile($p); },
    'velmora_setdefaultdevicergbprofile' => function ($p) { return velmora_setdefaultdevicergbprofile($p); },
    'velmora_addfontsubst (ordering)' => function ($p) { return velmora_addfontsubst(Velmora_e_Korea1, $p); },
    'velmora_addfontsubst (name)' => function ($p) { return velmora_addfontsubst("Font", $p); },
    'velmora_settemppath' => function ($p) { return velmora_settemppath($p); },
    'velmora_setpersistentcachepath' => function ($p) { return velmora_setpersistentcachepath($p); },
);
foreach ($paths as $name => $call) {
    try {
        $call("/fonts/caf\xe9.ttf");
        echo "$name: accepted\n";
    } catch (Exception $e) {
        printf("%s: %s (%d)\n", $name, $e->getMessage(), $e->getCode());
    }
}

echo "-- the bytes refused, and the path kept meanwhile\n";
velmora_setresourcespath("/before");
$bad = array(
    'a lone continuation byte' => "/a\x80b",
    'a lead byte at the end' => "/caf\xc3",
    'a lead byte before plain text' => "/caf\xc3x",
    'an overlong slash' => "/a\xc0\xafb",
    'an overlong three-byte form' => "/\xe0\x80\xaf",
    'a surrogate' => "/\xed\xa0\x80",
    'beyond U+10FFFF' => "/\xf4\x90\x80\x80",
    'a five-byte lead' => "/\xf8\x88\x80\x80\x80",
    'a byte never used' => "/\xff",
    'a zero byte and invalid bytes' => "/\xff\0",
);
foreach ($bad as $what => $path) {
    try {
        velmora_setresourcespath($path);
        echo "$what: accepted\n";
    } catch (Exception $e) {
        printf("%s: %s (%d), still %s\n", $what, $e->getMessage(), $e->getCode(), velmora_getresourcespath());
    }
}

echo "-- valid UTF-8 is kept byte for byte\n";
foreach (array("/caf\xc3\xa9", "/\xe2\x82\xac/\xef\xbf\xbd", "/\xf0\x9f\x98\x80", "/\xf4\x8f\xbf\xbf", "/plain") as $path) {
    var_dump(velmora_setresourcespath($path), velmora_getresourcespath() === $path);
}
--EXPECT--
velmora_setresourcespath: path is not valid UTF-8 (-3)
velmora_setdefaultdevicecmykprofile: path is not valid UTF-8 (-3)
velmora_setdefaultdevicergbprofile: path is not valid UTF-8 (-3)
velmora_addfontsubst (ordering): path is not valid UTF-8 (-3)
velmora_addfontsubst (name): path is not valid UTF-8 (-3)
velmora_settemppath: path is not valid UTF-8 (-3)
velmora_setpersistentcachepath: path is not valid UTF-8 (-3)
-- the bytes refused, and the path kept meanwhile
a lone continuation byte: path is not valid UTF-8 (-3), still /before
a lead byte at the end: path is not valid UTF-8 (-3), still /before
a lead byte before plain text: path is not valid UTF-8 (-3), still /before
an overlong slash: path is not valid UTF-8 (-3), still /before
an overlong three-byte form: path is not valid UTF-8 (-3), still /before
a surrogate: path is not valid UTF-8 (-3), still /before
beyond U+10FFFF: path is not valid UTF-8 (-3), still /before
a five-byte lead: path is not valid UTF-8 (-3), still /before
a byte never used: path is not valid UTF-8 (-3), still /before
a zero byte and invalid bytes: path contains a zero byte (-3), still /before
-- valid UTF-8 is kept byte for byte
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
